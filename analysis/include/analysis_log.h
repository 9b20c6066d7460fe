#ifndef KOEVRA_ANALYSIS_ANALYSIS_LOG_H
#define KOEVRA_ANALYSIS_ANALYSIS_LOG_H

#include <functional>
#include <string>

// The analysis reports its few user-visible outcomes (a span too short, an
// allocation that failed) as text lines; the application routes them into its
// log list, tests capture them. Without a sink the lines are dropped.
using AnalysisLogSink = std::function<void(const std::string&)>;

void setAnalysisLogSink(AnalysisLogSink sink);
void analysisLog(const std::string& text);

#endif
