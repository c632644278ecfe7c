/*
 * Keeps the books on web requests while a derived client does the transfers. Start files each call
 * in calls_ under a new id and hands it to Send, or queues a failure at once; answers gather in
 * finished_ through Finish, and Pump matches them by id, stores them and runs the callbacks. The
 * handle and the client share the HttpCall, so either may go first. The recording client at the
 * end leaves the answers to a test.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"

namespace ph {

// 4 << 20 is 4194304 bytes, four times the default cap; the timeouts stay as they are.
HttpOptions ImageRequestOptions() {
  HttpOptions o;
  o.maxBytes = 4 << 20;
  return o;
}

// The request held so far is abandoned first. Without the self check, assigning a handle to itself
// would cancel its own request.
HttpRequest& HttpRequest::operator=(HttpRequest&& o) noexcept {
  if (this != &o) {
    Cancel();
    call_ = std::move(o.call_);
  }
  return *this;
}

const HttpResponse& HttpRequest::response() const {
  static const HttpResponse none;
  return call_ && call_->done ? call_->response : none;
}

const std::string& HttpRequest::url() const {
  static const std::string none;
  return call_ ? call_->url : none;
}

// The call moves to a local first, since clearing the callback destroys its captures, which may
// own this handle; nothing after that touches the handle. The weak client pointer covers a request
// that outlives its client.
void HttpRequest::Cancel() {
  std::shared_ptr<HttpCall> call = std::move(call_);
  call_.reset();
  if (!call || call->done || call->abandoned) return;
  call->abandoned = true;
  call->callback = nullptr;
  if (auto client = call->client.lock()) (*client)->Forget(call->id);
}

// The call stays in calls_, so the transfer runs on and is still counted as delivered.
void HttpRequest::Detach() {
  if (call_) call_->callback = nullptr;
  call_.reset();
}

// Client ------------------------------------------------------------------------------------------------------

namespace {
// Without a client every request fails as with no network.
class NoHttpClient : public HttpClient {
 protected:
  void Send(const HttpCall& call) override {
    HttpResponse r;
    r.networkError = true;
    r.error = "no web access in this run";
    Finish(call.id, std::move(r));
  }
  const char* Name() const override { return "none"; }
};

// Installed ones, the current one last; each leaves when it is uninstalled or destroyed.
std::vector<HttpClient*>& Installed() {
  static std::vector<HttpClient*> installed;
  return installed;
}
}  // namespace

HttpClient& HttpClient::Current() {
  static NoHttpClient fallback;
  return Installed().empty() ? fallback : *Installed().back();
}

// Uninstalling first keeps a client in the list once and moves it to the end. With A and B
// installed, installing A again gives B, A; when A leaves, B is current.
void HttpClient::Install(HttpClient& s) {
  Uninstall(s);
  Installed().push_back(&s);
}

void HttpClient::Uninstall(HttpClient& s) {
  auto& v = Installed();
  v.erase(std::remove(v.begin(), v.end(), &s), v.end());
}

HttpClient::HttpClient() : self_(std::make_shared<HttpClient*>(this)) {}

// Abandon is not called here, as the derived part is already gone; a derived client stops its
// transfers in its own destructor. Handles that remain never become done.
HttpClient::~HttpClient() {
  Uninstall(*this);
  for (auto& [id, call] : calls_) {
    call->abandoned = true;
    call->callback = nullptr;
  }
}

HttpRequest HttpClient::GetText(const std::string& url, Callback callback, HttpOptions options) {
  return Start(HttpCall::Kind::Text, url, std::move(callback), options);
}

HttpRequest HttpClient::GetImage(const std::string& url, Callback callback, HttpOptions options) {
  return Start(HttpCall::Kind::Image, url, std::move(callback), options);
}

HttpRequest HttpClient::Start(HttpCall::Kind kind, const std::string& url, Callback callback, HttpOptions options) {
  auto call = std::make_shared<HttpCall>();
  call->id = ++nextId_;
  call->kind = kind;
  call->url = url;
  call->options = options;
  call->callback = std::move(callback);
  call->client = self_;
  // Filed before Send, which may call Finish right away. Refused and offline requests are filed
  // and counted too, so they reach the callback by the same path as the others.
  calls_[call->id] = call;
  ++sent_;
  const char* what = kind == HttpCall::Kind::Image ? "image" : "text";
  if (!IsHttpLink(url)) {
    LogDebug(std::string("HTTP GET (") + what + ") refused, not an http(s) link: " + PrintableForLog(url));
    HttpResponse r;
    r.networkError = true;
    r.error = "not an http(s) link";
    Finish(call->id, std::move(r));
  } else if (Application::offline()) {
    LogDebug(std::string("HTTP GET (") + what + ") " + url + ": offline");
    HttpResponse r;
    r.networkError = true;
    r.error = "offline";
    Finish(call->id, std::move(r));
  } else {
    LogDebug(std::string("HTTP GET (") + what + ") " + url);
    Send(*call);
  }
  return HttpRequest(call);
}

// Only queues, which is why no callback runs inside the call that made the request.
void HttpClient::Finish(long id, HttpResponse response) { finished_.emplace_back(id, std::move(response)); }

void HttpClient::Forget(long id) {
  if (calls_.erase(id)) {
    ++abandoned_;
    Abandon(id);
  }
}

// Takes the finished answers as one batch, in the order they were reported. Each id is looked up
// just before delivery, because an earlier callback in the batch may have cancelled a later
// request.
void HttpClient::Pump() {
  Collect();
  if (finished_.empty()) return;
  // Callbacks may send more; those are delivered by a later Pump.
  auto batch = std::move(finished_);
  finished_.clear();
  for (auto& [id, response] : batch) {
    auto it = calls_.find(id);
    if (it == calls_.end()) continue;  // abandoned meanwhile
    // Keeps the call alive while its callback drops the handle.
    std::shared_ptr<HttpCall> call = it->second;
    calls_.erase(it);
    if (call->abandoned) continue;
    LogDebug("HTTP GET " + call->url + ": " +
             (response.networkError
                  ? "failed, " + response.error
                  : std::to_string(response.status) + (response.error.empty() ? "" : ", " + response.error)));
    // Stored and marked done before the callback, so the handle already shows the answer there and
    // a Cancel from inside does nothing.
    call->response = std::move(response);
    call->done = true;
    ++delivered_;
    // Moved out so that a Detach from inside the callback cannot destroy the function while it
    // runs.
    auto callback = std::move(call->callback);
    call->callback = nullptr;
    if (callback) callback(call->response);
  }
}

nlohmann::json HttpClient::DescribeState() const {
  nlohmann::json pending = nlohmann::json::array();
  for (const auto& [id, call] : calls_) pending.push_back(call->url);
  return {
      {"client", Name()}, {"sent", sent_}, {"delivered", delivered_}, {"abandoned", abandoned_}, {"pending", pending}};
}

// Recording ---------------------------------------------------------------------------------------------------

void RecordingHttpClient::Send(const HttpCall& call) {
  // Start turns away bad links and offline requests before this point, so they do not appear in
  // sent.
  sent.push_back({call.id, call.kind, call.url, call.options});
  if (answer)
    Finish(call.id, answer(sent.back()));
  else
    open_.push_back(call.id);
}

// The record stays in sent, marked; only the open entry goes, so Respond and FailAll no longer
// find it.
void RecordingHttpClient::Abandon(long id) {
  for (auto& s : sent)
    if (s.id == id) s.abandoned = true;
  open_.erase(std::remove(open_.begin(), open_.end(), id), open_.end());
}

// open_ keeps the order of sending: with two open requests for one url, the first call answers the
// earlier one, the second call the later.
bool RecordingHttpClient::Respond(const std::string& url, HttpResponse response) {
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    auto s = std::find_if(sent.begin(), sent.end(), [&](const Sent& x) { return x.id == *it; });
    if (s != sent.end() && s->url == url) {
      Finish(*it, std::move(response));
      open_.erase(it);
      return true;
    }
  }
  return false;
}

void RecordingHttpClient::FailAll(const std::string& why) {
  // Finish only queues, so no callback can change open_ during the loop.
  for (long id : open_) {
    HttpResponse r;
    r.networkError = true;
    r.error = why;
    Finish(id, std::move(r));
  }
  open_.clear();
}

// Counts answered and abandoned requests as well as open ones.
int RecordingHttpClient::CountSent(const std::string& url) const {
  return int(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.url == url; }));
}

}  // namespace ph
