// The process-wide stores whose contents travel inside a project archive. Their subsystems
// supply the real ones; until then the empty stores hold nothing and accept nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

class UserLutSource {
  public:
    virtual ~UserLutSource() = default;
    virtual std::optional<std::string> bytesFor(std::string_view lutId) const = 0;
    // The display name of the first LUT with that id, when the library has one.
    virtual std::optional<std::string> nameFor(std::string_view lutId) const = 0;
    // Throws when the library refuses the id.
    virtual void restoreFromBytes(const std::string& lutId, const std::string& name, const std::string& bytes) = 0;
};

class UserPatternStore {
  public:
    virtual ~UserPatternStore() = default;
    virtual std::optional<std::string> bytesFor(std::string_view sha) const = 0;
    virtual void put(const std::string& sha, const std::string& bytes) = 0;
};

class CmykProfileStore {
  public:
    virtual ~CmykProfileStore() = default;
    virtual std::optional<std::string> bytesFor(std::string_view profileId) const = 0;
    // False when the store refuses the bytes.
    virtual bool registerEmbedded(const std::string& profileId, const std::string& bytes) = 0;
    virtual void markMissing(const std::string& profileId) = 0;
};

struct EmptyUserLutSource : UserLutSource {
    std::optional<std::string> bytesFor(std::string_view) const override { return std::nullopt; }
    std::optional<std::string> nameFor(std::string_view) const override { return std::nullopt; }
    void restoreFromBytes(const std::string&, const std::string&, const std::string&) override {}
};

struct EmptyUserPatternStore : UserPatternStore {
    std::optional<std::string> bytesFor(std::string_view) const override { return std::nullopt; }
    void put(const std::string&, const std::string&) override {}
};

struct EmptyCmykProfileStore : CmykProfileStore {
    std::optional<std::string> bytesFor(std::string_view) const override { return std::nullopt; }
    bool registerEmbedded(const std::string&, const std::string&) override { return false; }
    void markMissing(const std::string&) override {}
};

}  // namespace vd
