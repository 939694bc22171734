#include "framework/channels/method_table.h"

namespace vd {

MethodCallHandler methodTable(std::unordered_map<std::string, MethodFunction> methods) {
    return [methods = std::move(methods)](const MethodCall& call, const MethodResult& result) {
        const auto it = methods.find(call.method);
        if (it == methods.end()) {
            result.notImplemented();
            return;
        }
        it->second(call.arguments, result);
    };
}

}  // namespace vd
