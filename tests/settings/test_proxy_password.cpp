/*
 * Tests how the proxy password moves between the settings file and a secret store. ProxyPassword()
 * returns one shared object, which the fixture resets before and after each test. The fixture
 * swaps its backend for TMemoryBackend over the fixture's own map, then puts a TKeychainBackend
 * back at the end. ReadFromIniFile and SaveToIniFile run with a host whose collect and apply do
 * nothing, and Prompts records the messages the user is shown. One test uses the session's real
 * Secret Service and is skipped without it.
 */
#include "core/uErrors.h"
#include "core/uLog.h"
#include "settings/uIniFile.h"
#include "settings/uProxyPassword.h"
#include "settings/uSettings.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A secret store in memory; `available` false behaves like a desktop without a Secret Service.
class TMemoryBackend : public TSecretBackend {
public:
    // Points at the fixture's Stored map, so the test can inspect entries after the backend itself
    // has been handed to ProxyPassword().
    QMap<QString, QString> *entries;
    bool available = true;
    explicit TMemoryBackend(QMap<QString, QString> *store, bool up = true) : entries(store), available(up) {}
    TResult Read(const QString &key, QString &value, QString &error) override
    {
        // The comma expression fills in the error first and then returns Unavailable.
        if (!available) return error = QStringLiteral("down"), TResult::Unavailable;
        if (!entries->contains(key)) return TResult::NotFound;
        value = entries->value(key);
        return TResult::Ok;
    }
    TResult Write(const QString &key, const QString &value, QString &error) override
    {
        if (!available) return error = QStringLiteral("down"), TResult::Unavailable;
        entries->insert(key, value);
        return TResult::Ok;
    }
    TResult Remove(const QString &key, QString &error) override
    {
        if (!available) return error = QStringLiteral("down"), TResult::Unavailable;
        // QMap::remove returns how many entries it removed, so an absent key gives NotFound.
        return entries->remove(key) ? TResult::Ok : TResult::NotFound;
    }
};

class TNoWindow : public TSettingsHost {
public:
    void CollectSettings(TSettings &) override {}
    void ApplySettings(const TSettings &) override {}
};

class ProxyPasswordTest : public ::testing::Test {
protected:
    void SetUp() override { ProxyPassword().Reset(); }
    void TearDown() override
    {
        ProxyPassword().Reset();
        // TearDown runs before the fixture's members are destroyed. So the memory backend, which
        // points into Stored, is replaced while Stored still exists.
        ProxyPassword().SetBackend(std::make_unique<TKeychainBackend>());
    }
    void useBackend(bool available)
    {
        ProxyPassword().SetBackend(std::make_unique<TMemoryBackend>(&Stored, available));
    }
    void writeIni(const QByteArray &bytes) const
    {
        QFile f(Path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray readIni() const
    {
        QFile f(Path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("Tavlen.ini"));
    QMap<QString, QString> Stored;
    TPrompterScope Prompts;
    TNoWindow Window;
};

} // namespace

TEST_F(ProxyPasswordTest, PasswordOfAnOldSettingsFileMovesToTheSecretStore)
{
    useBackend(true);
    // The old file holds the password as plain text under [News]. Reading moves it into
    // ProxyPassword(), and saving writes it to the store under Key() and drops both key and value
    // from the file.
    writeIni("[News]\nUseProxy=1\nProxyPassword=s3cret\n");
    ReadFromIniFile(Path, Window);
    EXPECT_EQ(ProxyPassword().Password(), QStringLiteral("s3cret"));
    SaveToIniFile(Path, Window);
    EXPECT_FALSE(readIni().contains("s3cret"));
    EXPECT_FALSE(readIni().contains("ProxyPassword"));
    EXPECT_EQ(Stored.value(ProxyPassword().Key()), QStringLiteral("s3cret"));
    EXPECT_TRUE(Prompts->Messages().isEmpty());

    // The next run finds it in the secret store.
    ProxyPassword().Reset();
    // After Reset nothing is held in memory, so the password read here comes from the store.
    ReadFromIniFile(Path, Window);
    EXPECT_EQ(ProxyPassword().Password(), QStringLiteral("s3cret"));

    // An emptied password leaves the store.
    ProxyPassword().SetPassword(QString());
    SaveToIniFile(Path, Window);
    EXPECT_FALSE(Stored.contains(ProxyPassword().Key()));
}

TEST_F(ProxyPasswordTest, WithoutASecretStoreThePasswordLivesForTheRunAndTheUserIsToldOnce)
{
    useBackend(false);
    writeIni("[News]\nProxyPassword=s3cret\n");
    ReadFromIniFile(Path, Window);
    // With the store down, two saves keep the password in memory only, and the message about it
    // appears once, not once per save.
    SaveToIniFile(Path, Window);
    SaveToIniFile(Path, Window);
    EXPECT_FALSE(readIni().contains("s3cret"));
    EXPECT_EQ(ProxyPassword().Password(), QStringLiteral("s3cret"));
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("The proxy password cannot be stored")));
}

TEST_F(ProxyPasswordTest, UnchangedPasswordDoesNotTouchTheSecretStore)
{
    useBackend(false);
    writeIni("[News]\nUseProxy=1\n");
    ReadFromIniFile(Path, Window);
    // The file holds no password and none was set, so the save must not call the store. The store
    // being down would otherwise produce a message, as in the test above.
    SaveToIniFile(Path, Window);
    EXPECT_TRUE(Prompts->Messages().isEmpty());
}

// The real Secret Service of the session (./test.sh starts one with an unlocked keyring).
TEST(KeychainBackend, StoresReadsAndRemovesASecret)
{
    // A fresh service name per run keeps this test's entry apart from any other, and the test
    // removes what it wrote.
    const QString service = QStringLiteral("Tavlen-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    TKeychainBackend backend(service);
    QString error;
    const auto written = backend.Write(QStringLiteral("News/ProxyPassword"), QStringLiteral("pässword"), error);
    // Unavailable means no Secret Service could be reached, so the test is skipped rather than
    // failed.
    if (written == TSecretBackend::TResult::Unavailable)
        GTEST_SKIP() << "no Secret Service in this session (" << error.toStdString()
                     << "); run the tests through ./test.sh";
    ASSERT_EQ(written, TSecretBackend::TResult::Ok) << error.toStdString();
    QString value;
    EXPECT_EQ(backend.Read(QStringLiteral("News/ProxyPassword"), value, error), TSecretBackend::TResult::Ok);
    EXPECT_EQ(value, QStringLiteral("pässword"));
    EXPECT_EQ(backend.Remove(QStringLiteral("News/ProxyPassword"), error), TSecretBackend::TResult::Ok);
    EXPECT_EQ(backend.Read(QStringLiteral("News/ProxyPassword"), value, error), TSecretBackend::TResult::NotFound);
}

TEST_F(ProxyPasswordTest, SaveIsLoggedAlsoWhenTheFileCannotBeWritten)
{
    useBackend(true);
    LogSetEnabled(true);
    // Only log lines added from here on are checked.
    const qsizetype from = LogLines().size();
    // A folder in the settings file's place.
    QDir().mkpath(Path + QStringLiteral("/x"));
    // The save must throw, and its last log line must still report the save.
    EXPECT_THROW(SaveToIniFile(Path, Window), ETavlenError);
    const QStringList lines = LogLines().mid(from);
    // Logging is switched off before the assertions, because a failing ASSERT returns from the
    // test at once.
    LogSetEnabled(false);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(": Settings in INI file saved."))) << lines.last().toStdString();
}
