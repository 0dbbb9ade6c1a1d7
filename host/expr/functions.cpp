#include "host/expr/functions.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/error/raise.h"
#include "host/expr/builtins.h"
#include "host/value/symbol.h"

namespace host::expr {

namespace {

struct Registry {
  std::unordered_map<std::string, FunctionRef> functions;
  std::unordered_set<std::string> builtin;  // names that cannot be replaced
};

void load(Registry& r, std::span<const Builtin> table) {
  for (const Builtin& b : table) {
    std::string name(b.name);
    r.functions[name] = std::make_shared<const FunctionDef>(
        FunctionDef{name, b.minArgs, b.maxArgs, NativeFunction(b.fn)});
    r.builtin.insert(name);
  }
}

Registry& registry() {
  static Registry* r = [] {
    auto* fresh = new Registry();
    load(*fresh, valueLibrary());
    load(*fresh, contextLibrary());
    // Language forms, parsed specially.
    fresh->builtin.insert("IIF");
    fresh->builtin.insert("IF");
    return fresh;
  }();
  return *r;
}

bool isLanguageName(std::string_view name) noexcept {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !digit(c)) return false;
  }
  return true;
}

}  // namespace

FunctionRef FindFunction(std::string_view name) {
  Registry& r = registry();
  auto it = r.functions.find(upperAscii(name));
  return it == r.functions.end() ? nullptr : it->second;
}

}  // namespace host::expr

namespace host {

void RegisterFunction(std::string_view name, uint32_t minArgs, uint32_t maxArgs,
                      NativeFunction fn) {
  const std::string what = "RegisterFunction " + std::string(name);
  if (!expr::isLanguageName(name))
    raiseGeneric(1, "Argument error: " + what + ": not a function name");
  if (minArgs > maxArgs) raiseGeneric(1, "Argument error: " + what + ": minArgs > maxArgs");
  if (!fn) raiseGeneric(1, "Argument error: " + what + ": no function given");
  expr::Registry& r = expr::registry();
  std::string key = upperAscii(name);
  if (r.builtin.contains(key)) {
    raiseGeneric(1, "Argument error: " + what + ": a built-in function cannot be replaced");
  }
  r.functions[key] = std::make_shared<const expr::FunctionDef>(
      expr::FunctionDef{key, minArgs, maxArgs, std::move(fn)});
}

}  // namespace host
