/*
 * Builds the record of a failed check, copying the result's note while it still stands, since
 * testEnded clears it, and passes it on.
 */
#include "apps/pebblewick/tests/testcheck.h"

namespace quarn::unittest::detail {

void addCheckFailure(TestResult& result, const std::string& testName, const std::string& message, const char* file,
                     int line)
{
    TestFailure failure;
    failure.message = message;
    failure.testName = testName;
    failure.note = result.getNote();
    failure.sourceFile = file;
    failure.line = line;
    result.addFailure(failure);
}

} // namespace quarn::unittest::detail
