# harbelind_check_key_phrase(PHRASE): stops the configuration unless PHRASE has the key phrase's form,
# since every customer key name and stored value is formed with it.
function(harbelind_check_key_phrase phrase)
    string(LENGTH "${phrase}" length)
    if(NOT length EQUAL 41 OR NOT phrase MATCHES "^[A-Z][a-z]*( [a-z]+)( [a-z]+)( [a-z]+)( [a-z]+)( [a-z]+)( [a-z]+)$")
        message(FATAL_ERROR "HARBELIND_KEY_PHRASE must be 41 characters: seven words of letters separated by single "
                            "blanks, the first letter a capital and all others small (got '${phrase}', "
                            "${length} characters)")
    endif()
endfunction()
