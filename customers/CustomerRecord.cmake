# The customer record, apart from the dialogs that use it, so that its tests need no window.
add_library(customer_record STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CustomerRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/CustomerRecord.hpp
)
target_link_libraries(customer_record PUBLIC platform)
