#ifndef KOEVRA_TESTS_SUPPORT_FIFO_CALL_H
#define KOEVRA_TESTS_SUPPORT_FIFO_CALL_H

// A call handed a FIFO that must not wait for a writer, run so that a call
// that blocks all the same fails the test instead of hanging it.

#include <functional>
#include <string>

namespace koevra_test {

// Runs call, which is handed a FIFO and must not wait for a writer. Should it
// block all the same, a writer opens the FIFO after a few seconds and closes
// it again, so the call sees an empty file and returns, and the test fails
// instead of hanging. True when the call returned by itself.
bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& call);

} // namespace koevra_test

#endif
