# The whole path from the settings file and the user's files to the opened
# report and the clipboard, driven through a separate batch process with the
# real platform services.
add_executable(intake_batch_runner ${CMAKE_CURRENT_LIST_DIR}/intake_batch_runner.cpp)
target_link_libraries(intake_batch_runner PRIVATE brenok_core)
target_include_directories(intake_batch_runner PRIVATE ${CMAKE_SOURCE_DIR}/tests)

add_executable(intake_e2e_test ${CMAKE_CURRENT_LIST_DIR}/intake_e2e_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/temp_dir.cpp)
target_link_libraries(intake_e2e_test PRIVATE brenok_core GTest::gtest GTest::gmock GTest::gtest_main)
target_include_directories(intake_e2e_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(intake_e2e_test PRIVATE
  BRENOK_BATCH_RUNNER="$<TARGET_FILE:intake_batch_runner>")
add_dependencies(intake_e2e_test intake_batch_runner)
gtest_discover_tests(intake_e2e_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS e2e TIMEOUT 120)
