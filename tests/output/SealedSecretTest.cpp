/*
 * Checks that a secret can be sealed with a key kept in a file and opened again only under the
 * right conditions, and that the mail settings use this for the password. The first test works on
 * sealed texts directly and then spoils the key or the text. The second saves settings, searches
 * the raw files on disk for the password and loads the settings back.
 */
#include "output/MailSettings.h"
#include "output/SealedSecret.h"

#include "core/Settings.h"
#include "support/IsolatedSettings.h"
#include "support/TempDir.h"

#include <QDirIterator>
#include <QFile>

namespace {

class SealedSecretTest : public TempDirTest
{
};

TEST_F(SealedSecretTest, SealsWithAnOwnerOnlyKeyAndOpensAgain)
{
    // Nothing here creates the folder "conf" or the key, so the first sealing has to make both.
    const QString keyFile = path(QStringLiteral("conf/mail.key"));
    const output::SealedSecret secret(keyFile);
    const auto sealed = secret.seal(QStringLiteral("p\u00E4ss word"));
    ASSERT_TRUE(sealed.has_value()) << secret.failure().toStdString();
    EXPECT_TRUE(output::SealedSecret::isSealed(*sealed));
    EXPECT_FALSE(sealed->contains(QStringLiteral("ss word")));
    // Masks out the read and write bits of the owner, which Qt reports under both Owner and User,
    // and requires that no other bit is left.
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions());
    EXPECT_EQ(secret.open(*sealed), QStringLiteral("p\u00E4ss word"));
    // Each sealing takes a fresh nonce.
    EXPECT_NE(secret.seal(QStringLiteral("p\u00E4ss word")), sealed);

    // Another key, a damaged text or a key others may read open nothing.
    EXPECT_EQ(output::SealedSecret(path(QStringLiteral("other.key"))).open(*sealed), std::nullopt);
    QString damaged = *sealed;
    // An A becomes B and anything else becomes A, so the character is certain to change while the
    // length stays the same. Opening must fail on the content alone.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B')
                                                                                  : QLatin1Char('A');
    EXPECT_EQ(secret.open(damaged), std::nullopt);
    EXPECT_EQ(secret.open(QStringLiteral("sealed:")), std::nullopt);
    // The key's bytes are unchanged and opened the text a moment ago, so the wider permissions are
    // the only reason for refusal. This comes last because both opening and sealing fail from here
    // on.
    QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther);
    EXPECT_EQ(secret.open(*sealed), std::nullopt);
    EXPECT_FALSE(secret.failure().isEmpty());
    EXPECT_EQ(secret.seal(QStringLiteral("x")), std::nullopt);
}

TEST_F(SealedSecretTest, MailPasswordNeverReachesTheSettingsFileInClear)
{
    // Stands before the Settings object so that the settings are written to the folder that
    // XDG_CONFIG_HOME names, which is searched below.
    IsolatedSettings isolated;
    core::Settings settings;
    const output::MailSettings mail{QStringLiteral("mail.example.org"), 587,
                                    QStringLiteral("me@example.org"), QStringLiteral("me"),
                                    QStringLiteral("hunter2-secret"), 60};
    ASSERT_EQ(output::saveMailSettings(settings, mail), std::nullopt);

    QDirIterator files(QString::fromUtf8(qgetenv("XDG_CONFIG_HOME")), QDir::Files,
                       QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("hunter2")) << file.fileName().toStdString();
        ++seen;
    }
    // Without this count, the search would also pass if it had found no files to read.
    EXPECT_EQ(seen, 2); // the settings file and the key

    const output::MailSettings loaded = output::loadMailSettings(settings);
    EXPECT_EQ(loaded.server, mail.server);
    EXPECT_EQ(loaded.port, 587);
    EXPECT_EQ(loaded.mailFrom, mail.mailFrom);
    EXPECT_EQ(loaded.username, mail.username);
    EXPECT_EQ(loaded.password, mail.password);

    // An empty password reads empty; a port that is no number reads 25.
    settings.setValue(core::keys::SmtpPassword, QString());
    // Both values are set directly, without saveMailSettings, so loading has to cope with contents
    // that saving did not prepare.
    settings.setValue(output::kSmtpPortKey, QStringLiteral("junk"));
    const output::MailSettings cleared = output::loadMailSettings(settings);
    EXPECT_TRUE(cleared.password.isEmpty());
    EXPECT_EQ(cleared.port, output::kDefaultSmtpPort);
}

} // namespace
