# Runs each example built in ${WORK_DIR}/build, as a pipe sees it, and compares what it
# writes with ${EXPECTED_DIR}/<example>.txt. Included by run_package_test.cmake.
set(bin ${WORK_DIR}/build)

function(expect name got)
  file(READ ${EXPECTED_DIR}/${name}.txt want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${name} wrote\n${got}\ninstead of\n${want}")
  endif()
endfunction()

function(run_example name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${rc}: ${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Without a terminal the help takes its width from COLUMNS, and has no colour.
run_example(help_text ${CMAKE_COMMAND} -E env COLUMNS=72 ${bin}/help_text)
expect(help_text "${output}")

run_example(report_to_file ${bin}/report_to_file ${WORK_DIR}/report.txt)
if(NOT output STREQUAL "wrote ${WORK_DIR}/report.txt\n")
  message(FATAL_ERROR "report_to_file said: ${output}")
endif()
file(READ ${WORK_DIR}/report.txt report)
expect(report_to_file "${report}")

run_example(changelog ${CMAKE_COMMAND} -E env LANG=C.UTF-8 ${bin}/changelog)
expect(changelog "${output}")
