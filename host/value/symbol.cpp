/*
 * Interns names in a process-wide map. Each name is upper-cased and looked up, and a miss creates
 * an entry owned by the map that is never removed. A Symbol holds only the entry pointer, so equal
 * names upper-cased give the same pointer and equality is pointer identity. The default Symbol
 * points at the interned empty name.
 */
#include "host/value/symbol.h"

#include <memory>
#include <unordered_map>

#include "host/value/ascii.h"

namespace host {

struct SymbolEntry {
  std::string name;
};

namespace {

// Entries are never freed, so a Symbol stays valid for the life of the process.
using SymbolTable = std::unordered_map<std::string_view, std::unique_ptr<SymbolEntry>>;

SymbolTable& table() {
  // Allocated and never deleted, so the table is not destroyed even at process exit.
  static SymbolTable* t = new SymbolTable();
  return *t;
}

const SymbolEntry* intern(std::string_view name) {
  // The lookup key is the upper-cased form, so "abc" and "ABC" find the same entry.
  std::string upper = upperAscii(name);
  auto& t = table();
  if (auto it = t.find(upper); it != t.end()) return it->second.get();
  auto entry = std::make_unique<SymbolEntry>(SymbolEntry{std::move(upper)});
  const SymbolEntry* raw = entry.get();
  // The key views raw->name, which lives in the heap entry owned by the map, so the key stays
  // valid when the map rehashes.
  t.emplace(std::string_view(raw->name), std::move(entry));
  return raw;
}

const SymbolEntry* emptyEntry() {
  // Interned once, on the first default-constructed Symbol.
  static const SymbolEntry* e = intern("");
  return e;
}

}  // namespace

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toAsciiUpper(c);
  return out;
}

Symbol::Symbol() noexcept : e_(emptyEntry()) {}
Symbol::Symbol(std::string_view name) : e_(intern(name)) {}

std::string_view Symbol::name() const noexcept {
  return e_->name;
}
bool Symbol::empty() const noexcept {
  return e_->name.empty();
}

}  // namespace host
