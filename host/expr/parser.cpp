/*
 * Compiles expression text into block code by recursive descent with a two-token lookahead, one
 * method per grammar rule, each returning a node together with its tree height. Two limits hold
 * during parsing: DepthGuard counts nested recursion against kMaxParseDepth, and make rejects any
 * node taller than kMaxTreeHeight. A stack of scopes, one per block literal being compiled and
 * with the whole text as the outermost, lets resolveParam turn names into parameter slots or
 * upvalues as they are read. Every failure raises a host error through failWith and does not
 * return.
 */
#include "host/expr/parser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/error/error.h"
#include "host/expr/access_nodes.h"
#include "host/expr/call_node.h"
#include "host/expr/lexer.h"
#include "host/expr/limits.h"
#include "host/expr/operators.h"
#include "host/expr/value_nodes.h"
#include "host/value/raise.h"

namespace host::expr {

namespace {

// A compiled subtree and its height, which kMaxTreeHeight bounds: evaluating
// and destroying a tree recurse once per level.
struct Expr {
  NodePtr node;
  uint32_t height = 0;
};

struct ExprList {
  NodeList nodes;
  uint32_t height = 0;  // of the tallest
};

// The parameters of one block literal being compiled.
struct Scope {
  std::vector<std::string> params;      // upper case, in order
  // Filled by resolveParam while the block's body is parsed; block() turns the true entries into
  // the captured index list of its BlockCode.
  std::vector<bool> captured;           // per parameter: a nested block uses it
  // Each entry names where the value comes from one block further out; its position in this vector
  // is the index ParamRef uses inside this block.
  std::vector<UpvalueSource> upvalues;  // enclosing blocks' parameters this block uses
};

// The index of `source` among the scope's upvalues, added when new.
uint32_t upvalueIndex(Scope& scope, UpvalueSource source) {
  // Repeated references to the same source share one upvalue; a new one is appended at the end, so
  // existing indexes never shift.
  auto it = std::find(scope.upvalues.begin(), scope.upvalues.end(), source);
  if (it == scope.upvalues.end()) it = scope.upvalues.insert(it, source);
  return static_cast<uint32_t>(it - scope.upvalues.begin());
}

// These names parse as literals, so they are refused as parameter names.
bool isReservedName(std::string_view upper) {
  return upper == "NIL" || upper == "TRUE" || upper == "FALSE";
}

class Parser {
 public:
  // Two tokens are read up front because primary looks one past the current token to tell #NAME
  // and block literals apart.
  explicit Parser(std::string_view text) : lexer_(text) {
    cur_ = lexer_.next();
    ahead_ = lexer_.next();
  }

  Ref<BlockCode> text();

 private:
  class DepthGuard {
   public:
    DepthGuard(Parser& p, uint32_t pos) : p_(p) {
      // The limit is checked before incrementing: when it is hit the constructor raises, the
      // destructor never runs, and depth_ stays balanced.
      if (p_.depth_ >= kMaxParseDepth) {
        p_.failWith(GenCode::TooComplex, pos,
                    "nesting deeper than " + std::to_string(kMaxParseDepth) + " levels");
      }
      ++p_.depth_;
    }
    ~DepthGuard() { --p_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Parser& p_;
  };

  Expr expression();
  Expr binary(uint8_t minLevel);
  Expr unary();
  Expr postfix();
  Expr primary();
  Expr name();
  Expr alias(const Token& aliasName, const std::string& upper);
  Expr call(const Token& function, const std::string& upper);
  Expr block();
  ExprList arguments(Tok closer, std::string_view closerText);
  std::string parameterName(const Scope& scope);

  NodePtr assignment(Expr target, Expr value, const Token& op);
  std::optional<ParamRef> resolveParam(const std::string& upper);
  Expr make(NodePtr node, uint32_t childHeight, uint32_t pos);
  Expr leaf(NodePtr node) { return {std::move(node), 1}; }

  Token take() {
    // Returns the current token and shifts the lookahead window by one.
    Token t = std::move(cur_);
    cur_ = std::move(ahead_);
    ahead_ = lexer_.next();
    return t;
  }
  bool accept(Tok kind) {
    if (cur_.kind != kind) return false;
    take();
    return true;
  }
  void expect(Tok kind, std::string_view what) {
    if (!accept(kind)) fail(cur_, what);
  }
  [[noreturn]] void fail(const Token& at, std::string_view expected);
  [[noreturn]] void failWith(GenCode genCode, uint32_t pos, const std::string& what,
                             std::string_view function = {});

  Lexer lexer_;
  Token cur_, ahead_;
  uint32_t depth_ = 0;
  std::vector<Scope> scopes_;
};

void Parser::fail(const Token& at, std::string_view expected) {
  // The lexer knows best what an invalid token should have been.
  const std::string_view what = at.kind == Tok::Invalid ? at.expected : expected;
  failWith(GenCode::Syntax, at.pos, "expected " + std::string(what));
}

void Parser::failWith(GenCode genCode, uint32_t pos, const std::string& what,
                      std::string_view function) {
  // Builds text such as "syntax error at 7: expected ')'": the generic text with its first letter
  // lower-cased, then the position, then the detail. A function name, when given, is also recorded
  // in the error's FuncSym.
  std::string text(ErrString(genCode));
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  Ref<Error> e = Error::make(genCode, text + " at " + std::to_string(pos) + ": " + what);
  if (!function.empty()) e->FuncSym = Symbol(function);
  Raise(std::move(e));
}

Expr Parser::make(NodePtr node, uint32_t childHeight, uint32_t pos) {
  const uint32_t height = childHeight + 1;
  // Leaves have height 1, so a node's height is one more than that of its tallest child; for -x
  // the UnaryNode has height 2.
  if (height > kMaxTreeHeight) {
    failWith(GenCode::TooComplex, pos,
             "expression deeper than " + std::to_string(kMaxTreeHeight) + " levels");
  }
  return {std::move(node), height};
}

// text -> expression END
Ref<BlockCode> Parser::text() {
  // The outermost scope declares no parameters, so a name at top level that is not a call or
  // keyword becomes a field.
  scopes_.emplace_back();  // the block a bare expression is
  Expr e = expression();
  if (cur_.kind != Tok::End) fail(cur_, "end of text");
  // A text that is exactly one block literal is that block. Because the outer scope has no
  // parameters, the literal has no upvalues to drop.
  if (auto* literal = dynamic_cast<BlockLiteralNode*>(e.node.get())) return literal->code();
  NodeList body;
  body.push_back(std::move(e.node));
  // Anything else becomes a block with no parameters and no captured cells, whose body is the
  // single expression.
  return makeRef<BlockCode>(0u, std::vector<uint32_t>(), std::move(body));
}

// expression -> binary [':=' expression]
Expr Parser::expression() {
  // Guarding every expression makes each parenthesis, index, argument and block body count against
  // kMaxParseDepth.
  DepthGuard guard(*this, cur_.pos);
  Expr target = binary(kLoosestLevel);
  if (cur_.kind != Tok::Assign) return target;
  const Token op = take();
  // Recursing on the value makes := right-associative: a := b := 1 stores 1 into b, then into a.
  Expr value = expression();
  const uint32_t height = std::max(target.height, value.height);
  return make(assignment(std::move(target), std::move(value), op), height, op.pos);
}

// Blocks assign to their parameters, to o:Name and to a[i]. A field is read
// by name but written only through the server's FIELDPUT, which checks the
// value against the field: `NAME := v` is refused here rather than bypassing
// those checks.
NodePtr Parser::assignment(Expr target, Expr value, const Token& op) {
  if (dynamic_cast<FieldNode*>(target.node.get())) {
    failWith(GenCode::Syntax, op.pos, "a field cannot be assigned with ':=', use FIELDPUT");
  }
  NodePtr store = target.node->intoAssignment(std::move(value.node));
  // A null result means the target node has no assignment form.
  if (!store) fail(op, "a parameter, o:Name or a[i] before ':='");
  return store;
}

// binary -> unary {operator binary}, by precedence climbing over operators.h
Expr Parser::binary(uint8_t minLevel) {
  Expr left = unary();
  for (;;) {
    const BinaryOperator* op = findBinaryOperator(cur_.kind);
    // Precedence climbing: an operator below minLevel ends this level and is left for a caller.
    // For 1 + 2 * 3, + (level 4) parses its right side with binary(5), which takes 2 * 3 whole
    // before + builds its node.
    if (!op || op->level < minLevel) return left;
    const Token at = take();
    Expr right;
    // A right-associative operator parses its right side at its own level, so 2 ** 3 ** 2 groups
    // as 2 ** (3 ** 2). This recursion grows with the length of the chain, hence the guard.
    if (op->rightAssoc) {
      DepthGuard guard(*this, at.pos);
      right = binary(op->level);
    } else {
      // The right side is parsed at the next level, so it stops at another operator of this level.
      // Thus a - b - c builds (a - b) first, and the loop then applies - c.
      right = binary(static_cast<uint8_t>(op->level + 1));
    }
    NodePtr node;
    // The short-circuit operators have no function and become LogicNodes.
    if (op->fn) {
      node = std::make_unique<BinaryNode>(op->fn, op->stable, std::move(left.node),
                                          std::move(right.node));
    } else {
      node = std::make_unique<LogicNode>(op->logic, std::move(left.node), std::move(right.node));
    }
    left = make(std::move(node), std::max(left.height, right.height), at.pos);
  }
}

// unary -> ('+' | '-' | '!' | '.NOT.') unary | postfix
Expr Parser::unary() {
  const UnaryFn fn = findUnaryOperator(cur_.kind);
  if (!fn) return postfix();
  const Token op = take();
  // Prefix operators nest by recursion, as in - - x, so each one is guarded.
  DepthGuard guard(*this, op.pos);
  Expr operand = unary();
  return make(std::make_unique<UnaryNode>(fn, std::move(operand.node)), operand.height, op.pos);
}

// postfix -> primary {':' NAME ['(' arguments ')'] | '[' expression {',' expression} ']'}
Expr Parser::postfix() {
  Expr e = primary();
  for (;;) {
    // o:Name reads an instance variable; o:Name(args) sends a message.
    if (accept(Tok::Colon)) {
      if (cur_.kind != Tok::Name) fail(cur_, "a name after ':'");
      const Token member = take();
      const Symbol sym(member.text);
      if (accept(Tok::LParen)) {
        ExprList args = arguments(Tok::RParen, "')'");
        const uint32_t height = std::max(e.height, args.height);
        e = make(std::make_unique<SendNode>(std::move(e.node), sym, std::move(args.nodes)), height,
                 member.pos);
      } else {
        e = make(std::make_unique<IVarGetNode>(std::move(e.node), sym), e.height, member.pos);
      }
    } else if (cur_.kind == Tok::LBracket) {
      // Each comma adds another level of indexing: a[1, 2] compiles as (a[1])[2].
      do {
        const Token at = take();  // '[' or ','
        Expr index = expression();
        const uint32_t height = std::max(e.height, index.height);
        e = make(std::make_unique<IndexNode>(std::move(e.node), std::move(index.node)), height,
                 at.pos);
      } while (cur_.kind == Tok::Comma);
      expect(Tok::RBracket, "']'");
    } else {
      return e;
    }
  }
}

// primary -> LITERAL | '#' NAME | name | '(' expression ')' | '{' arguments '}' | block
Expr Parser::primary() {
  switch (cur_.kind) {
    case Tok::Literal:
      return leaf(std::make_unique<LiteralNode>(take().value));
    case Tok::Hash:
      // A symbol is written #NAME, the name right after the '#'.
      if (ahead_.kind == Tok::Name && ahead_.pos == cur_.pos + 1) {
        take();
        return leaf(std::make_unique<LiteralNode>(Usual(Symbol(take().text))));
      }
      // A '#' not directly followed by a name cannot start an operand; after an operand, binary
      // takes '#' as not-equal instead.
      fail(cur_, "an operand");
    case Tok::Name:
      return name();
    case Tok::LParen: {
      // Parentheses only group: they add no node and no height.
      take();
      Expr e = expression();
      expect(Tok::RParen, "')'");
      return e;
    }
    case Tok::LBrace: {
      // "{|" starts a block literal; any other '{' starts an array literal.
      if (ahead_.kind == Tok::Pipe) return block();
      const Token open = take();
      ExprList items = arguments(Tok::RBrace, "'}'");
      return make(std::make_unique<ArrayLiteralNode>(std::move(items.nodes)), items.height,
                  open.pos);
    }
    default:
      fail(cur_, "an operand");
  }
}

// name -> 'NIL' | 'TRUE' | 'FALSE' | alias '->' NAME | NAME '(' arguments ')' | NAME
Expr Parser::name() {
  const Token n = take();
  // Keywords, aliases and functions are matched in upper case. The checks run in order, so a name
  // followed by '(' is a call even when a parameter has that name, and a parameter hides a field
  // with the same name.
  const std::string upper = upperAscii(n.text);
  if (upper == "NIL") return leaf(std::make_unique<LiteralNode>(Usual()));
  if (upper == "TRUE" || upper == "FALSE") {
    return leaf(std::make_unique<LiteralNode>(Usual(upper == "TRUE")));
  }
  if (accept(Tok::Arrow)) return alias(n, upper);
  if (accept(Tok::LParen)) return call(n, upper);
  if (std::optional<ParamRef> param = resolveParam(upper)) {
    return leaf(std::make_unique<ParamNode>(*param));
  }
  // Any name that is not a parameter becomes a field, under its upper-case name.
  return leaf(std::make_unique<FieldNode>(Symbol(upper), false));
}

// alias -> ('FIELD' | '_FIELD') '->' NAME
// The language has no work areas: the field context is the only alias.
Expr Parser::alias(const Token& aliasName, const std::string& upper) {
  // Any other alias is refused, with the alias as the detail.
  if (upper != "FIELD" && upper != "_FIELD") failWith(GenCode::NoAlias, aliasName.pos, upper);
  if (cur_.kind != Tok::Name) fail(cur_, "a field name after '->'");
  return leaf(std::make_unique<FieldNode>(Symbol(take().text), true));
}

// call -> NAME '(' arguments ')'
Expr Parser::call(const Token& function, const std::string& upper) {
  // IIF and IF are not looked up in the library: they take exactly three arguments and compile to
  // a ConditionalNode, which runs one branch only.
  const bool conditional = upper == "IIF" || upper == "IF";
  FunctionRef def;
  if (!conditional) {
    def = FindFunction(upper);
    // An unknown function is reported before its arguments are parsed.
    if (!def) failWith(GenCode::UndefinedFunction, function.pos, upper, upper);
  }
  ExprList args = arguments(Tok::RParen, "')'");
  const uint32_t count = static_cast<uint32_t>(args.nodes.size());
  const uint32_t minArgs = conditional ? 3 : def->minArgs;
  const uint32_t maxArgs = conditional ? 3 : def->maxArgs;
  // Empty arguments count, so F(,) has two. The message gives the accepted range: a minimum of 2
  // with no maximum reads "2 or more", bounds of 1 and 3 read "1 to 3", and equal bounds give a
  // single number.
  if (count < minArgs || count > maxArgs) {
    std::string range = std::to_string(minArgs);
    if (maxArgs == kAnyArgCount) {
      range += " or more";
    } else if (maxArgs != minArgs) {
      range += " to " + std::to_string(maxArgs);
    }
    failWith(GenCode::Argument, function.pos,
             upper + " takes " + range + " arguments, not " + std::to_string(count), upper);
  }
  NodePtr node;
  if (conditional) {
    // String literals are passed rather than upper because ConditionalNode keeps only a view of
    // the name, and upper is destroyed on return.
    node =
        std::make_unique<ConditionalNode>(upper == "IIF" ? "IIF" : "IF", std::move(args.nodes[0]),
                                          std::move(args.nodes[1]), std::move(args.nodes[2]));
  } else {
    node = std::make_unique<CallNode>(std::move(def), std::move(args.nodes));
  }
  return make(std::move(node), args.height, function.pos);
}

// block -> '{' '|' [NAME {',' NAME}] '|' [expression {',' expression}] '}'
Expr Parser::block() {
  const Token open = take();
  // Consumes the '|' that primary saw as the lookahead.
  take();  // '|'
  Scope scope;
  // A second '|' right away means no parameters, as in {|| x}.
  if (!accept(Tok::Pipe)) {
    do {
      // Parameters are read before the block's scope is pushed, so each is checked only against
      // those declared before it.
      scope.params.push_back(parameterName(scope));
    } while (accept(Tok::Comma));
    expect(Tok::Pipe, "'|'");
  }
  scope.captured.assign(scope.params.size(), false);
  DepthGuard guard(*this, open.pos);
  // The scope is pushed before the body so that names in the body resolve to this block's
  // parameters first.
  scopes_.push_back(std::move(scope));
  NodeList body;
  // An empty body such as {|| } leaves height 0, which gives the literal a height of 1.
  uint32_t height = 0;
  if (cur_.kind != Tok::RBrace) {
    do {
      Expr e = expression();
      height = std::max(height, e.height);
      body.push_back(std::move(e.node));
    } while (accept(Tok::Comma));
  }
  expect(Tok::RBrace, "'}'");
  // The scope is moved out only after the body is done, because resolveParam, running for names in
  // nested blocks, marks captured slots and adds upvalues in this scope.
  Scope done = std::move(scopes_.back());
  scopes_.pop_back();
  std::vector<uint32_t> captured;
  // Turns the flags into parameter indexes: parameters A, B and C, with only B used by a nested
  // block, give {1}.
  for (uint32_t i = 0; i < done.captured.size(); ++i) {
    if (done.captured[i]) captured.push_back(i);
  }
  auto code = makeRef<BlockCode>(static_cast<uint32_t>(done.params.size()), std::move(captured),
                                 std::move(body));
  // The body is evaluated (and destroyed) below this node: it counts in the height.
  return make(std::make_unique<BlockLiteralNode>(std::move(code), std::move(done.upvalues)), height,
              open.pos);
}

std::string Parser::parameterName(const Scope& scope) {
  if (cur_.kind != Tok::Name) fail(cur_, "a parameter name");
  // This is a reference to cur_, so it must be read before take() moves the token out.
  const Token& at = cur_;
  std::string upper = upperAscii(at.text);
  if (isReservedName(upper)) fail(at, "a parameter name");
  if (std::find(scope.params.begin(), scope.params.end(), upper) != scope.params.end()) {
    failWith(GenCode::Syntax, at.pos, "parameter " + upper + " is declared twice");
  }
  if (scope.params.size() >= kMaxParams) {
    failWith(GenCode::TooComplex, at.pos,
             "more than " + std::to_string(kMaxParams) + " parameters");
  }
  take();
  return upper;
}

// arguments -> [argument {',' argument}]; an empty argument is NIL
ExprList Parser::arguments(Tok closer, std::string_view closerText) {
  ExprList list;
  // An immediate closer means no arguments: F() and {} give an empty list.
  if (accept(closer)) return list;
  for (;;) {
    // A comma or closer where an argument should be supplies NIL, so F(a,) has two arguments and
    // F(,) has two NILs.
    Expr e = (cur_.kind == Tok::Comma || cur_.kind == closer)
                 ? leaf(std::make_unique<LiteralNode>(Usual()))
                 : expression();
    list.height = std::max(list.height, e.height);
    list.nodes.push_back(std::move(e.node));
    if (accept(Tok::Comma)) continue;
    expect(closer, closerText);
    return list;
  }
}

// The parameter `upper` of the innermost block that declares it. A parameter
// of an enclosing block becomes a captured cell there and an upvalue of every
// block from there to here, each passing it on to the next.
std::optional<ParamRef> Parser::resolveParam(const std::string& upper) {
  // scopes_ is never empty here, because text() pushes the outermost scope first.
  const size_t innermost = scopes_.size() - 1;
  for (size_t k = scopes_.size(); k-- > 0;) {
    const std::vector<std::string>& params = scopes_[k].params;
    auto it = std::find(params.begin(), params.end(), upper);
    if (it == params.end()) continue;
    const auto slot = static_cast<uint32_t>(it - params.begin());
    // Found in the current block, the name is a direct parameter slot.
    if (k == innermost) return ParamRef{false, slot};
    // Found in an enclosing block, that parameter must live in a shared cell.
    scopes_[k].captured[slot] = true;
    UpvalueSource source{true, slot};
    // Passes the value inward one block at a time: the first source names the declaring block's
    // slot, and each later one names the previous block's upvalue index. With P as slot 0 of block
    // 1 and a use in block 3, block 2 gets upvalue {true, 0} and block 3 gets {false, i}, where i
    // is block 2's index for it.
    for (size_t j = k + 1; j <= innermost; ++j) source = {false, upvalueIndex(scopes_[j], source)};
    return ParamRef{true, source.index};
  }
  // No enclosing block declares the name; name() then makes it a field.
  return std::nullopt;
}

}  // namespace

Ref<BlockCode> parseBlockText(std::string_view text) {
  // A fresh Parser per text holds the lexer, the depth count and the scope stack of that text
  // only.
  return Parser(text).text();
}

}  // namespace host::expr
