/*
 * Hands log text to one process-wide, replaceable sink; while none is set, the text is dropped.
 */
#include "analysis_log.h"

#include <utility>

namespace {
AnalysisLogSink& sink()
{
    static AnalysisLogSink instance;
    return instance;
}
}

void setAnalysisLogSink(AnalysisLogSink newSink) { sink() = std::move(newSink); }

void analysisLog(const std::string& text)
{
    if (sink())
        sink()(text);
}
