#include "settings/uProxyPassword.h"

#include "core/uLog.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <QEventLoop>
#include <QTimer>

#ifdef TAVLEN_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {

#ifdef TAVLEN_HAVE_KEYCHAIN
// Runs a keychain job to its end. A Secret Service that does not answer counts as missing.
TSecretBackend::TResult runJob(QKeychain::Job &job, QString &error)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        error = QStringLiteral("no answer from the secret service");
        return TSecretBackend::TResult::Unavailable;
    }
    switch (job.error()) {
    case QKeychain::NoError:
        return TSecretBackend::TResult::Ok;
    case QKeychain::EntryNotFound:
        return TSecretBackend::TResult::NotFound;
    default:
        error = job.errorString();
        return TSecretBackend::TResult::Unavailable;
    }
}
#endif

} // namespace

TKeychainBackend::TKeychainBackend(const QString &service) : m_service(service) {}

#ifdef TAVLEN_HAVE_KEYCHAIN
TSecretBackend::TResult TKeychainBackend::Read(const QString &key, QString &value, QString &error)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    const TResult r = runJob(job, error);
    if (r == TResult::Ok) value = job.textData();
    return r;
}

TSecretBackend::TResult TKeychainBackend::Write(const QString &key, const QString &value, QString &error)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    return runJob(job, error);
}

TSecretBackend::TResult TKeychainBackend::Remove(const QString &key, QString &error)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    return runJob(job, error);
}
#else
TSecretBackend::TResult TKeychainBackend::Read(const QString &, QString &, QString &error)
{
    error = QStringLiteral("built without QtKeychain");
    return TResult::Unavailable;
}

TSecretBackend::TResult TKeychainBackend::Write(const QString &, const QString &, QString &error)
{
    error = QStringLiteral("built without QtKeychain");
    return TResult::Unavailable;
}

TSecretBackend::TResult TKeychainBackend::Remove(const QString &, QString &error)
{
    error = QStringLiteral("built without QtKeychain");
    return TResult::Unavailable;
}
#endif

TProxyPasswordStore::TProxyPasswordStore() : m_backend(std::make_unique<TKeychainBackend>()) {}

TProxyPasswordStore::~TProxyPasswordStore() = default;

void TProxyPasswordStore::SetBackend(std::unique_ptr<TSecretBackend> backend)
{
    m_backend = std::move(backend);
}

QString TProxyPasswordStore::Password()
{
    if (!m_loaded) {
        m_loaded = true;
        QString value, error;
        const TSecretBackend::TResult r = m_backend ? m_backend->Read(m_key, value, error)
                                                    : TSecretBackend::TResult::Unavailable;
        if (r == TSecretBackend::TResult::Ok) m_password = value;
        else if (r == TSecretBackend::TResult::Unavailable)
            WriteLog(QStringLiteral("Proxy password not read: ") + error);
    }
    return m_password;
}

void TProxyPasswordStore::SetPassword(const QString &password)
{
    m_password = password;
    m_loaded = true;
    m_changed = true;
}

void TProxyPasswordStore::TakeFromSettingsFile(const QString &password)
{
    SetPassword(password);
}

void TProxyPasswordStore::Save()
{
    if (!m_changed) return;
    QString error;
    TSecretBackend::TResult r = TSecretBackend::TResult::Unavailable;
    if (m_backend) {
        r = m_password.isEmpty() ? m_backend->Remove(m_key, error) : m_backend->Write(m_key, m_password, error);
        if (r == TSecretBackend::TResult::NotFound) r = TSecretBackend::TResult::Ok; // nothing to remove
    }
    if (r == TSecretBackend::TResult::Ok) {
        m_changed = false;
        return;
    }
    WriteLog(QStringLiteral("Proxy password not stored: ") + error);
    if (!m_told) {
        m_told = true;
        Prompter().ShowMessage(Msg(msg::ProxyPasswordNotStored));
    }
}

void TProxyPasswordStore::Reset()
{
    m_password.clear();
    m_loaded = m_changed = m_told = false;
}

TProxyPasswordStore &ProxyPassword()
{
    static TProxyPasswordStore store;
    return store;
}
