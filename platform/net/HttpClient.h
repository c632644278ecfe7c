#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace ph {

struct HttpOptions {
  double connectTimeout = 10;  // seconds to reach the server
  double totalTimeout = 30;    // seconds for the whole answer
  size_t maxBytes = 1 << 20;   // a longer body fails the request
};

// Defaults for pictures: a bigger body, and no picture over kMaxImageSide pixels a side is decoded.
HttpOptions ImageRequestOptions();
inline constexpr int kMaxImageSide = 4096;

struct HttpResponse {
  long status = 0;               // the HTTP status; 0 when no answer came
  bool networkError = false;     // no complete answer: no connection, refused, reset, timed out, body cut short or
                                 // over the size cap, the network switched off, a link that is not http(s)
  std::string error;             // why it failed, for the log; empty when it did not
  std::string body;              // text requests: the body as it came (also for statuses other than 200)
  std::shared_ptr<Image> image;  // image requests: the decoded picture (RGBA); null unless all went well

  // A complete answer with status 200 (and, for a picture, one that decoded).
  bool ok() const { return !networkError && status == 200 && error.empty(); }
};

class HttpClient;

// One request as the clients keep it. Everything here is read and written on the frame-loop thread only.
struct HttpCall {
  enum class Kind { Text, Image };
  long id = 0;
  Kind kind = Kind::Text;
  std::string url;
  HttpOptions options;
  std::function<void(const HttpResponse&)> callback;
  bool done = false;
  bool abandoned = false;
  HttpResponse response;
  std::weak_ptr<HttpClient*> client;
};

// The caller's handle on a request. While it lives the request runs; when the answer arrives it is stored
// here (done(), response()) and the callback runs. Destroying the handle (with its behaviour, its task or
// its scene) or calling Cancel abandons the request: the transfer stops and the callback never runs.
// Detach lets the request run on with nobody to hear the answer. Frame-loop thread only.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(std::shared_ptr<HttpCall> call) : call_(std::move(call)) {}
  HttpRequest(HttpRequest&& o) noexcept = default;
  HttpRequest& operator=(HttpRequest&& o) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest() { Cancel(); }

  explicit operator bool() const { return call_ != nullptr; }
  bool pending() const { return call_ && !call_->done; }
  bool done() const { return call_ && call_->done; }
  const HttpResponse& response() const;  // the answer once done(); an empty one before
  const std::string& url() const;
  void Cancel();
  void Detach();

 private:
  std::shared_ptr<HttpCall> call_;
};

// Web requests. The frame never waits on the network: requests are sent from a worker, and their answers are
// delivered on the frame loop by Pump (FrameServices calls it once per frame, after input and before any
// behaviour runs). A callback runs inside Pump; it may start new requests and drop handles (their own
// included), and it must not block. Failures found at once (not http(s), offline) are delivered by the next
// Pump too, never inside the call that made the request.
//   request_ = HttpClient::Current().GetText(url, [this](const HttpResponse& r) { ... });
//   HttpRequest r = HttpClient::Current().GetImage(link);  co_await WaitUntil([&] { return r.done(); });
// A picture arrives as an Image; MakeImageSprite(r.response().image, ...) makes the sprite the renderer draws.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  HttpClient();
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  [[nodiscard]] HttpRequest GetText(const std::string& url, Callback callback = {}, HttpOptions options = {});
  [[nodiscard]] HttpRequest GetImage(const std::string& url, Callback callback = {},
                                     HttpOptions options = ImageRequestOptions());
  void Pump();
  // Requests sent and not yet delivered.
  size_t PendingCount() const { return calls_.size(); }
  nlohmann::json DescribeState() const;

  // The client last installed and still there (FrameServices installs its own at every frame); without one,
  // every request fails as with no network.
  static HttpClient& Current();
  static void Install(HttpClient& client);  // not owned; it leaves when destroyed
  static void Uninstall(HttpClient& client);

 protected:
  // Start the transfer; report it later with Finish (from Collect, on the frame loop).
  virtual void Send(const HttpCall& call) = 0;
  // The caller let go: stop the transfer if it is still running. No Finish is needed.
  virtual void Abandon(long /*id*/) {}
  // Called at the start of Pump: hand over what has finished by calling Finish.
  virtual void Collect() {}
  void Finish(long id, HttpResponse response);
  virtual const char* Name() const = 0;

 private:
  friend class HttpRequest;
  HttpRequest Start(HttpCall::Kind kind, const std::string& url, Callback callback, HttpOptions options);
  void Forget(long id);

  std::shared_ptr<HttpClient*> self_;
  std::map<long, std::shared_ptr<HttpCall>> calls_;
  std::vector<std::pair<long, HttpResponse>> finished_;
  long nextId_ = 0;
  long sent_ = 0, delivered_ = 0, abandoned_ = 0;
};

// Records requests and answers them only when told: for tests. Unanswered requests stay pending.
class RecordingHttpClient : public HttpClient {
 public:
  struct Sent {
    long id;
    HttpCall::Kind kind;
    std::string url;
    HttpOptions options;
    bool abandoned = false;
  };
  std::vector<Sent> sent;
  // When set, answers each request as it is sent (delivered by the next Pump).
  std::function<HttpResponse(const Sent&)> answer;

  // Answers the oldest open request for `url` (delivered by the next Pump); false when there is none.
  bool Respond(const std::string& url, HttpResponse response);
  // Every open request fails as with no network.
  void FailAll(const std::string& why = "no network");
  int CountSent(const std::string& url) const;

 protected:
  void Send(const HttpCall& call) override;
  void Abandon(long id) override;
  const char* Name() const override { return "recording"; }

 private:
  std::vector<long> open_;
};

// Turns picture files (PNG, JPEG) into pixels. Decode may run on any thread, several at a time.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // False with the reason in `why` when `bytes` is not a picture it reads, or one over kMaxImageSide a side.
  virtual bool Decode(const std::string& bytes, Image& into, std::string& why) const = 0;
};

}  // namespace ph
