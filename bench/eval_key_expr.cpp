// Phase eval_key_expr: the key expression of an order over every row.
#include "host/expr/compiler.h"
#include "host/value/eval.h"
#include "phases.h"
#include "table_server.h"

namespace bench {

void evalKeyExpr(Bench& b) {
  host::Ref<TableServer> server = TableServer::make(b.rows());
  const host::Usual key(host::Compile("UPPER(NAME) + STR(AMOUNT, 12, 2)"));
  host::FieldContextScope context(server.get());
  const long rows = b.n();
  // A cheap fingerprint of every key, so that the run proves it built them.
  uint64_t bytes = 0, edges = 0;
  b.measure("eval_key_expr", rows, [&] {
    for (long r = 1; r <= rows; ++r) {
      server->recNo = static_cast<uint32_t>(r);
      const host::Usual k = host::Eval(key, std::span<const host::Usual>());
      const std::string_view text = k.asString();
      bytes += text.size();
      edges += static_cast<unsigned char>(text.front()) + static_cast<unsigned char>(text.back());
    }
  });
  b.check("eval_key_expr key_bytes " + std::to_string(bytes) + " edge_sum " +
          std::to_string(edges));
}

}  // namespace bench
