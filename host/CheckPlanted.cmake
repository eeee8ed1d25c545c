# Plants a divergence in a random session (one typed text that the relay drops) and checks that
# the session reports it, that repro.twin is short and holds the planted statement, and that the
# repro still fails on its own with the same kind of failure and both sides' stored forms.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TWIN}" --random 150 --seed 3 --plant 40 --out "${OUT}"
                RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "the planted session ended with ${result}, expected 1: ${report}")
endif()
if(NOT report MATCHES "expect-same")
    message(FATAL_ERROR "the report does not name the difference: ${report}")
endif()
file(STRINGS "${OUT}/repro.twin" statements REGEX "^[^#]" ENCODING UTF-8)
list(FILTER statements EXCLUDE REGEX "^relay$")
list(LENGTH statements count)
# The operation with the grant (a hand-over may type around it), the planted operation (pen
# panel, text box, press, release, typing) and the check.
if(count GREATER 9)
    message(FATAL_ERROR "repro.twin keeps ${count} statements, expected a handful: ${statements}")
endif()
set(planted ${statements})
list(FILTER planted INCLUDE REGEX "^unrelayed type (left|right) planted 单边$")
if(NOT planted)
    message(FATAL_ERROR "repro.twin lost the planted statement: ${statements}")
endif()
foreach(file left-doc1.form right-doc1.form left.png right.png)
    if(NOT EXISTS "${OUT}/${file}")
        message(FATAL_ERROR "${OUT}/${file} is missing")
    endif()
endforeach()
execute_process(COMMAND "${TWIN}" --script "${OUT}/repro.twin" --out "${OUT}/again"
                RESULT_VARIABLE again ERROR_VARIABLE message)
if(again EQUAL 0 OR NOT message MATCHES "expect-same: document 1")
    message(FATAL_ERROR "repro.twin no longer shows the difference: ${again} ${message}")
endif()
