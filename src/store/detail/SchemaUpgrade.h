#pragma once

namespace store {
class Connection;
}

namespace store::detail {

// Files of the earlier build declared their text columns with the program's own
// UNICASE collation, which no other SQLite tool has. A writable such file is
// rebuilt table by table with SQLite's NOCASE (rows, rowids, indexes and
// triggers kept) in one transaction; a read-only one stays as it is and opens
// all the same. True when the file names no collation of the program any more.
bool upgradeCollations(Connection& connection);

} // namespace store::detail
