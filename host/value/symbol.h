// Symbols: interned, upper-case names compared by identity (#NAME).
//
// Interning happens once per distinct name for the life of the process; a
// Symbol is one pointer, cheap to copy and to compare. The default Symbol is
// the empty symbol, which designates nothing.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct SymbolEntry;

class Symbol {
 public:
  Symbol() noexcept;  // the empty symbol
  // Interns `name` upper-cased (ASCII letters only; the host is 8-bit text).
  explicit Symbol(std::string_view name);

  std::string_view name() const noexcept;
  bool empty() const noexcept;
  const SymbolEntry* entry() const noexcept { return e_; }
  static Symbol fromEntry(const SymbolEntry* e) noexcept { return Symbol(e); }

  friend bool operator==(Symbol a, Symbol b) noexcept { return a.e_ == b.e_; }

 private:
  explicit Symbol(const SymbolEntry* e) noexcept : e_(e) {}
  const SymbolEntry* e_;
};

struct SymbolHash {
  size_t operator()(Symbol s) const noexcept { return std::hash<const void*>()(s.entry()); }
};

// Upper-cases ASCII letters; other bytes are unchanged.
std::string upperAscii(std::string_view s);

}  // namespace host
