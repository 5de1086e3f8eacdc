# Installs the browser test's node modules into DIR with `npm ci` when they
# are missing or older than the lock file.
#   cmake -DNPM=<npm> -DDIR=<folder with package.json> -P install_modules.cmake
set(installed "${DIR}/node_modules/.package-lock.json")
if(EXISTS "${DIR}/node_modules/playwright-core/package.json" AND EXISTS "${installed}"
   AND NOT "${DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  return()
endif()
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --ignore-scripts
                WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DIR} (${status})")
endif()
