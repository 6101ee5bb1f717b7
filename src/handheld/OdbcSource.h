#pragma once

#include <QString>

namespace handheld::odbc {

// The ODBC driver the conduit's data source uses, as unixODBC registers the
// SQLite3 ODBC driver, and the attribute that names the database file.
inline const QString kDriver = QStringLiteral("SQLite3");
inline const QString kDatabaseAttribute = QStringLiteral("Database");

// Per-user data sources of unixODBC (~/.odbc.ini, or the file ODBCINI names);
// the system's data sources are never touched.
// True when the data source names a database file.
bool dataSourceExists(const QString& name);
// The database file the data source names; empty when there is none.
QString dataSourceDatabase(const QString& name);
// Adds (or replaces) the data source; true when it was written.
bool addDataSource(const QString& name, const QString& databasePath);
// Removes the data source; true when it was removed.
bool removeDataSource(const QString& name);

} // namespace handheld::odbc
