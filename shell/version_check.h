#pragma once
// The online version check: asks the maker's web server for the latest version of the
// configurator for this model, and the web addresses on that server (download page, maker's
// page) with the helpers that show and open them.
//
// The query is a plain HTTP/1.0 GET on Web_Host (which may carry "host:port") with the path
// "/home/download/GetversionSW.asp" and the query "nomesw=" + the model's query code. No cookie
// is sent or kept, redirects are not followed, the whole request has a time-out and only a small
// body is read. The answer ("VER. 3.301") only ever decides whether a newer version exists:
// every address shown or opened is built from Web_Host, never from the answer.
//
// The query blocks the GUI thread until the server answers or the request fails (user input is
// not handled meanwhile).

#include <QByteArray>
#include <QString>
#include <functional>

class QTimer;
class QUrl;

// True when the server knows a newer version than this build's (no message on failure).
bool Check_Version();

// A version text ("3.300" or "VER. 3.301") as an integer (3300, 3301); -1 when it is none.
int Conv_Version(const QString& ver_str);

// The decision of Check_Version on a server reply and the local version: true when the reply
// names a version and it is greater than the local one.
bool Is_Newer_Version(const QString& reply, const QString& local_version);

// The code that the query sends for a model ("SWLuntar"; Pelmo's "SWPelmo" for a model outside
// SW_Codes_Check, that is Quibbo) and the local version it is compared with ("3.300"; Pelmo's
// "1.101" for Quibbo).
QString Version_Query_Code(int model);
QString Version_Query_Local(int model);

// Path and query of the version request for a code ("/home/download/GetversionSW.asp?nomesw=SWLuntar").
QString Version_Query_Path(const QString& code);

// Time-out of the whole version request in ms (default 10000). Tests shorten it.
int Version_Query_Timeout();
void Set_Version_Query_Timeout(int ms);

// Largest body read from the server (bytes); a longer answer counts as no answer.
constexpr int Version_Reply_Limit = 4096;

// Sends the version query for code to host ("name" or "name:port") and returns the body of a
// successful answer (status 2xx); an empty text on any failure (no connection, time-out, an
// error or redirect status, a body over the limit, a host that is not a plain host name).
QByteArray Version_Query(const QString& host, const QString& code, int timeout_ms);

// The download page of the configured model on Web_Host
// ("http://<Web_Host>/Home/download/download.asp#HDLuntar"). For Quibbo the main window's link
// ends "#Quibbo" and the options dialog's "#HDPelmo".
QString Download_Link(bool for_main_window);

// The maker's page for the configured model ("http://<Web_Host>/HOME/default.asp?frompg=SWLuntar"),
// opened by the main window's web label and the about box.
QString Maker_Page_Link();

// Rich text of a link label: an anchor to address whose content is text, both escaped.
QString Link_Html(const QString& address, const QString& text);

// Opens a web address in the user's browser; the outcome is not examined. Tests install a hook
// that receives the address instead.
void Open_Web_Link(const QString& address);
using Open_Link_Fn = std::function<void(const QUrl& url)>;
void Set_Open_Link_Hook(Open_Link_Fn hook);

// Intervals of the main window's update-check timer: the first tick 60 s after it is enabled,
// the later ones every two hours.
constexpr int Update_First_Interval = 60000;
constexpr int Update_Later_Interval = 7200000;

// Enables or disables the main window's update-check timer. Enabling a timer that already runs
// does not restart its count.
void Enable_Update_Timer(QTimer* timer, bool enabled);
