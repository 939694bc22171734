// The notices of the live viewport when the device screen cannot show what was asked.
#pragma once

#include <QString>

#include <set>
#include <string>

namespace vd {

// The last segment of a path after "/" or "\".
QString showcaseNoticeFileName(const std::string& path);

// Each missing path is reported once per `shown` set (the viewport keeps one while it lives).
// True when the notice was shown.
bool showShowcaseMissingIconNotice(const std::string& path, std::set<std::string>& shown);
bool showShowcaseMissingScreenNotice(const std::string& path, std::set<std::string>& shown);
// Every time: the notice service merges a repeat still on screen.
void showShowcasePreparingVideoNotice();

}  // namespace vd
