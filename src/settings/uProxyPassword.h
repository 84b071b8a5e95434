#pragma once
// The news proxy password. It is kept in the desktop's secret store (Secret Service through
// QtKeychain), never in the settings file. A password found in the settings file of an older
// version is used and moved to the secret store at the next save (the settings file drops it).
// Without a secret store the password lives for the run only, and the user is told once.
#include <QString>

#include <memory>

// A per-user secret store.
class TSecretBackend {
public:
    enum class TResult { Ok, NotFound, Unavailable };
    virtual ~TSecretBackend() = default;
    virtual TResult Read(const QString &key, QString &value, QString &error) = 0;
    virtual TResult Write(const QString &key, const QString &value, QString &error) = 0;
    virtual TResult Remove(const QString &key, QString &error) = 0;
};

// The desktop's Secret Service, under the given service name. Calls wait for the answer.
class TKeychainBackend : public TSecretBackend {
public:
    explicit TKeychainBackend(const QString &service = QStringLiteral("Tavlen"));
    TResult Read(const QString &key, QString &value, QString &error) override;
    TResult Write(const QString &key, const QString &value, QString &error) override;
    TResult Remove(const QString &key, QString &error) override;

private:
    QString m_service;
};

class TProxyPasswordStore {
public:
    TProxyPasswordStore();
    ~TProxyPasswordStore();

    void SetBackend(std::unique_ptr<TSecretBackend> backend);
    // The entry name in the secret store (one per settings file, so program folders stay apart).
    void SetKey(const QString &key) { m_key = key; }
    const QString &Key() const { return m_key; }

    // The password; the secret store is asked the first time only.
    QString Password();
    // A new password from the user; stored at the next save.
    void SetPassword(const QString &password);
    // A password read from the settings file of an older version.
    void TakeFromSettingsFile(const QString &password);
    // Stores a changed password (an empty one removes the entry). Without a secret store the user
    // is told once per run that it cannot be stored; the password stays in memory.
    void Save();
    // Forgets everything held in memory (a new run, for tests).
    void Reset();

private:
    std::unique_ptr<TSecretBackend> m_backend;
    QString m_key = QStringLiteral("News/ProxyPassword");
    QString m_password;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_told = false;
};

// The proxy password of the running program.
TProxyPasswordStore &ProxyPassword();
