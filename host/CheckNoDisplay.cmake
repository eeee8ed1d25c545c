# Runs the twin host where there is no display and no headless platform: it must say so and
# fail, not crash.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM --unset=XDG_SESSION_TYPE "${TWIN}"
    RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result MATCHES "^[0-9]+$" OR result EQUAL 0)
    message(FATAL_ERROR "vornazx-twin did not fail with an exit status: ${result}\n${errors}")
endif()
if(errors MATCHES "fatal signal")
    message(FATAL_ERROR "vornazx-twin crashed:\n${errors}")
endif()
if(NOT errors MATCHES "vornazx-twin: no display to show the window on")
    message(FATAL_ERROR "vornazx-twin did not say that it needs a display:\n${errors}")
endif()
