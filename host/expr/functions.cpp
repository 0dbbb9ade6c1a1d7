/*
 * Keeps one process-wide table that maps upper-case names to function definitions. The table is
 * filled lazily from the built-in libraries and extended by RegisterFunction, and FindFunction
 * looks names up in any case. A separate set records the names that callers may not replace.
 */
#include "host/expr/functions.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/error/error.h"
#include "host/expr/builtins.h"
#include "host/expr/lexer.h"
#include "host/value/raise.h"
#include "host/value/symbol.h"

namespace host::expr {

namespace {

struct Registry {
  // Keys are upper case, and the definitions are shared, so a compiled call keeps its definition
  // after the name is replaced.
  std::unordered_map<std::string, FunctionRef> functions;
  std::unordered_set<std::string> builtin;  // names that cannot be replaced
};

void load(Registry& r, std::span<const Builtin> table) {
  for (const Builtin& b : table) {
    std::string name(b.name);
    // A later table entry with the same name overwrites an earlier one in the map.
    r.functions[name] = std::make_shared<const FunctionDef>(
        FunctionDef{name, b.minArgs, b.maxArgs, NativeFunction(b.fn)});
    r.builtin.insert(name);
  }
}

Registry& registry() {
  // Built on the first lookup or registration and never deleted.
  static Registry* r = [] {
    auto* fresh = new Registry();
    load(*fresh, valueLibrary());
    load(*fresh, contextLibrary());
    // Language forms, parsed specially.
    fresh->builtin.insert("IIF");
    // IIF and IF go only into the protected set, so FindFunction returns null for them while
    // RegisterFunction refuses them.
    fresh->builtin.insert("IF");
    return fresh;
  }();
  return *r;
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
  auto refuse = [name](std::string_view reason) {
    Raise(Error::fromCode(GenCode::Argument,
                          "RegisterFunction " + std::string(name) + ": " + std::string(reason)));
  };
  if (!expr::isName(name)) refuse("not a function name");
  if (minArgs > maxArgs) refuse("minArgs > maxArgs");
  if (!fn) refuse("no function given");
  expr::Registry& r = expr::registry();
  std::string key = upperAscii(name);
  // Functions registered by callers can be replaced freely; only names in the built-in set are
  // refused.
  if (r.builtin.contains(key)) refuse("a built-in function cannot be replaced");
  r.functions[key] = std::make_shared<const expr::FunctionDef>(
      expr::FunctionDef{key, minArgs, maxArgs, std::move(fn)});
}

}  // namespace host
