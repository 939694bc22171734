/*
 * Returns a closure that styles any range of the content, holding its own copies of text, runs and
 * pass so that it can outlive the arguments.
 */
#include "layers/text/text_span_source.h"

namespace vd {

SpanBuilder spanBuilderFor(const QString& content, const TextStyle& baseStyle, const TextStyleRuns& runs,
                           const SpanPass& pass) {
    return [content, baseStyle, runs, pass](qsizetype start, qsizetype end) {
        if (start == 0 && end == content.size()) return buildStyledSpan(baseStyle, content, runs, pass);
        SpanPass piece = pass;
        if (pass.runFillRect)
            piece.runFillRect = [runs, start, rect = pass.runFillRect](const TextStyleRun& own) {
                // With a run [10, 30) and a piece from 20, the run arrives as [0, 10); 20 + 0 lies
                // in [10, 30), so the whole run's rectangle is used.
                const qsizetype at = start + own.s;
                for (const TextStyleRun& run : runs)
                    if (run.s <= at && at < run.e) return rect(run);
                return rect(own.withRange(start + own.s, start + own.e));
            };
        return buildStyledSpan(baseStyle, content.mid(start, end - start), runsInRange(runs, start, end), piece);
    };
}

}  // namespace vd
