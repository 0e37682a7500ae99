/*
 * Builds the version query and the web links for the configured model on Web_Host, and decides
 * whether the server's reply names a newer version. Check_Version chains the steps: the model's
 * query code goes to Version_Query, which sends one GET through Http_Get, and the returned body is
 * compared with the local version by Is_Newer_Version. Every link is built by Host_Url from
 * Web_Host alone, and Open_Web_Link passes only http or https addresses to an installed hook or to
 * QDesktopServices.
 */
#include "shell/version_check.h"

#include "ground/text_number.h"
#include "state/UComon.h"

#include "shell/http_get.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
int query_timeout_ms = 10000;
Open_Link_Fn open_link_hook;

// "http://" + host with the given path; an invalid URL when host is not a plain host name with
// an optional port (no user part, no path, no query).
QUrl Host_Url(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // StrictMode rejects a malformed authority; a user part or an empty host also gives an invalid
    // URL, and each caller then returns an empty result.
    url.setAuthority(host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    url.setPath(path);
    return url;
}

QString Model_Fragment(int model) { return Model_Name(model); }
} // namespace

int Version_Query_Timeout() { return query_timeout_ms; }
// Zero or a negative value restores the 10000 ms default.
void Set_Version_Query_Timeout(int ms) { query_timeout_ms = ms > 0 ? ms : 10000; }

QString Version_Query_Code(int model)
{
    return SW_Codes[Model_Index(Version_Query_Model(model))];
}

QString Version_Query_Local(int model)
{
    return SW_Version(Version_Query_Model(model));
}

QString Version_Query_Path(const QString& code)
{
    return QStringLiteral("/home/download/GetversionSW.asp?nomesw=") + code;
}

int Conv_Version(const QString& ver_str)
{
    const qsizetype blank = ver_str.indexOf(QLatin1Char(' '));
    // Text before the first blank is dropped: "VER. 3.301" keeps "3.301", which gives "3301" and
    // so 3301; fewer than five characters give -1.
    const QString t = Trim(blank < 0 ? ver_str : ver_str.mid(blank + 1));
    if (t.size() < 5)
        return -1;
    // The second character is the point: "3.300" reads 3300.
    const QString digits = QString(t.at(0)) + t.at(2) + t.at(3) + t.at(4);
    return Str_To_Int_Def(digits, -1);
}

bool Is_Newer_Version(const QString& reply, const QString& local_version)
{
    const QString r = Trim(reply.toUpper());
    // An empty reply or "VER. 0.000" means no version, whatever the local one is.
    if (r.isEmpty() || r == QLatin1String("VER. 0.000"))
        return false;
    const int local = Conv_Version(local_version);
    const int remote = Conv_Version(Trim(reply));
    return local != -1 && remote != -1 && remote > local;
}

QByteArray Version_Query(const QString& host, const QString& code, int timeout_ms)
{
    QUrl url = Host_Url(host, QStringLiteral("/home/download/GetversionSW.asp"));
    if (!url.isValid())
        return QByteArray();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), code);
    url.setQuery(query);

    // The target keeps path and query only, while the Host header carries the authority with any
    // port, such as "name:8080".
    const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    const std::optional<Http_Response> reply = Http_Get(url.host(), quint16(url.port(80)),
                                                        url.authority(QUrl::FullyEncoded).toLatin1(), target,
                                                        timeout_ms, Version_Reply_Limit);
    // Redirect and error statuses give an empty body, just as a failed request does.
    if (!reply || reply->status < 200 || reply->status > 299)
        return QByteArray();
    return reply->body;
}

bool Check_Version()
{
    const QByteArray body = Version_Query(Web_Host, Version_Query_Code(Device_Model), query_timeout_ms);
    return Is_Newer_Version(QString::fromUtf8(body), Version_Query_Local(Device_Model));
}

QString Download_Link(bool for_main_window)
{
    QString fragment;
    if (Device_Model == MODEL_QUIBBO)
        fragment = for_main_window ? QStringLiteral("Quibbo") : QStringLiteral("HDPelmo");
    else
        fragment = QStringLiteral("HD") + Model_Fragment(Device_Model);
    QUrl url = Host_Url(Web_Host, QStringLiteral("/Home/download/download.asp"));
    if (!url.isValid())
        return QString();
    url.setFragment(fragment);
    return url.toString(QUrl::FullyEncoded);
}

QString Maker_Page_Link()
{
    QUrl url = Host_Url(Web_Host, QStringLiteral("/HOME/default.asp"));
    if (!url.isValid())
        return QString();
    const int i = Model_Index(Device_Model);
    QUrlQuery query;
    // A model without an index gives an empty frompg value.
    query.addQueryItem(QStringLiteral("frompg"), i < 0 ? QString() : SW_Codes[i]);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString Link_Html(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"") + address.toHtmlEscaped() + QStringLiteral("\">") + text.toHtmlEscaped()
           + QStringLiteral("</a>");
}

void Open_Web_Link(const QString& address)
{
    // Parsed strictly, so a malformed address is dropped rather than repaired.
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses are handed to the browser.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (open_link_hook) {
        open_link_hook(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Set_Open_Link_Hook(Open_Link_Fn hook) { open_link_hook = std::move(hook); }

// Only an inactive timer is started, so a running timer keeps its count.
void Enable_Update_Timer(QTimer* timer, bool enabled)
{
    if (!timer)
        return;
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}
