# cmake -DHARBELIND_KEY_PHRASE=... -P CheckKeyPhrase.cmake: the build's own check of the key phrase, without
# configuring the project.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/KeyPhrase.cmake)
harbelind_check_key_phrase("${HARBELIND_KEY_PHRASE}")
