#include <QTemporaryDir>

#include <gtest/gtest.h>

// The settings store keeps the folder it reads from for the whole process, so
// every test program of this folder points it at one temporary folder at start.
namespace {

class SettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previous); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

[[maybe_unused]] const ::testing::Environment* const kSettings =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);

} // namespace
