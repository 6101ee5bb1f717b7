#include <QTemporaryDir>

#include <gtest/gtest.h>

// The settings store keeps the folder it reads from for the whole process, so
// the test program points it, and the user's ODBC data sources, at one
// temporary folder at start.
namespace {

class HandheldEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_config = qgetenv("XDG_CONFIG_HOME");
        m_odbc = qgetenv("ODBCINI");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("ODBCINI", m_dir.filePath(QStringLiteral("odbc.ini")).toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_config);
        qputenv("ODBCINI", m_odbc);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_config;
    QByteArray m_odbc;
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new HandheldEnvironment);

} // namespace
