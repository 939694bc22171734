// Finds text nobody can read in a screenshot: for every visible, enabled label and button that
// shows text, the contrast between its background and its strongest text pixel, as the WCAG
// contrast ratio of their relative luminances.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

class QWidget;

namespace vd::test {

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour, 1 to 21.
double contrastRatio(QColor a, QColor b);

struct UnreadableText {
    QString widget;  // object name, else class name
    QString text;
    QColor foreground;
    QColor background;
    double ratio = 0;
};

// The labels and buttons under `root` whose text stands below `minimum` against its background
// in `shot`, a picture of root's window (its top-left at the window's). Text cut to nothing by
// its own clipping counts as nothing to read.
std::vector<UnreadableText> unreadableText(QWidget& root, const QImage& shot, double minimum = 3.0);

// One line per finding, for a failure message.
QString describe(const std::vector<UnreadableText>& findings);

}  // namespace vd::test
