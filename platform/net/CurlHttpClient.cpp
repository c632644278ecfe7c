/*
 * Passes requests from the frame loop to one worker thread and brings the answers back, through
 * lists guarded by a mutex. Send starts the worker on first use and queues a Job; Run turns it
 * into a Transfer and lets curl drive it, End publishes the result, and Collect later takes it on
 * the frame loop. Once the thread runs, only the worker touches the transfers and drives the multi
 * handle; the frame loop merely wakes it, which curl allows from another thread.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace ph {

namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Curl wants its global set-up done once, before other calls; call_once keeps that true when
// several clients start workers.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy; other hosts follow the environment as curl does.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(name); v && *v) {
      list += ",";
      list += v;
      break;
    }
  return list;
}

struct Job {
  long id;
  HttpCall::Kind kind;
  std::string url;
  HttpOptions options;
};

}  // namespace

struct CurlHttpClient::Worker {
  explicit Worker(std::shared_ptr<const ImageDecoder> d) : decoder(std::move(d)) {
    GlobalInit();
    multi.reset(curl_multi_init());
    if (!multi) std::abort();  // out of memory at start-up
    noProxy = NoProxyList();
    // Started last, because Run uses the multi handle and noProxy without further checks.
    thread = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    // Without the wakeup the join could wait for the poll in Run to time out. A wakeup sent while
    // the worker is not polling makes its next poll return at once, so it is not lost.
    curl_multi_wakeup(multi.get());
    thread.join();
  }

  // Frame-loop side.
  void Add(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(multi.get());
  }
  void Cancel(long id) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      cancels.push_back(id);
    }
    curl_multi_wakeup(multi.get());
  }
  std::vector<std::pair<long, HttpResponse>> TakeDone() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::pair<long, HttpResponse>> out;
    // The swap keeps the lock short: the worker can publish again while the frame loop handles the
    // batch.
    out.swap(done);
    return out;
  }

  // Worker side.
  struct Transfer {
    Job job;
    EasyHandle easy;
    std::string body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {0};
  };

  static size_t Write(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // A body of exactly maxBytes passes. With a cap of 1048576 and 1048000 bytes collected, a
    // chunk of 1000 would make 1049000, so it is refused. Curl then reports only a write error,
    // and overCap tells End the real cause.
    if (t->body.size() + bytes > t->job.options.maxBytes) {
      t->overCap = true;
      return 0;  // curl stops the transfer
    }
    t->body.append(data, bytes);
    return bytes;
  }

  void Begin(Job job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->easy.reset(curl_easy_init());
    CURL* e = t->easy.get();
    if (!e) {
      HttpResponse r;
      r.networkError = true;
      r.error = "could not start a transfer";
      Publish(t->job.id, std::move(r));
      return;
    }
    const HttpOptions& o = t->job.options;
    curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Options are in seconds, curl wants milliseconds: 10 becomes 10000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeout * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(o.totalTimeout * 1000));
    // Stops early when the server announces a size over the cap; Write catches bodies whose size
    // is not known beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Playhouse/1.0");
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::Write);
    // Curl keeps raw pointers to the Transfer and its error buffer. It lives on the heap, so
    // moving the unique_ptr into the map leaves its address unchanged.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
      HttpResponse r;
      r.networkError = true;
      r.error = "could not start a transfer";
      Publish(t->job.id, std::move(r));
      return;
    }
    transfers[t->job.id] = std::move(t);
  }

  // Runs on the worker, so decoding a picture does not hold up the frame, though other transfers
  // wait meanwhile. The error buffer may be empty, in which case curl's general text for the code
  // is used.
  void End(Transfer& t, CURLcode code) {
    HttpResponse r;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
    const HttpOptions& o = t.job.options;
    if (code != CURLE_OK) {
      r.networkError = true;
      if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "body over " + std::to_string(o.maxBytes) + " bytes";
      else if (code == CURLE_OPERATION_TIMEDOUT)
        r.error = std::string("timed out (") + (t.error[0] ? t.error : curl_easy_strerror(code)) + ")";
      else
        r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    } else if (t.job.kind == HttpCall::Kind::Text) {
      // Text keeps its body whatever the status: a 404 page arrives with no error set, and ok() is
      // false through the status alone.
      r.body = std::move(t.body);
    } else if (r.status != 200) {
      r.error = "HTTP status " + std::to_string(r.status);
    } else if (!decoder) {
      r.error = "no picture decoder in this run";
    } else {
      auto image = std::make_shared<Image>();
      std::string why;
      if (decoder->Decode(t.body, *image, why))
        r.image = std::move(image);
      else
        r.error = "not a picture (" + why + ")";
    }
    Publish(t.job.id, std::move(r));
  }

  void Publish(long id, HttpResponse r) {
    std::lock_guard<std::mutex> lock(mutex);
    done.emplace_back(id, std::move(r));
  }

  // The easy handle must leave the multi handle before the erase frees it. An unknown id is
  // normal: the transfer may have ended, or never started.
  void Drop(long id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    curl_multi_remove_handle(multi.get(), it->second->easy.get());
    transfers.erase(it);
  }

  void Run() {
    while (true) {
      std::vector<Job> jobs;
      std::vector<long> dropped;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stop) break;
        jobs = std::move(incoming);
        incoming.clear();
        dropped = std::move(cancels);
        cancels.clear();
      }
      // New jobs begin before cancels are applied. A request added and cancelled between two
      // rounds is in both lists, and the other order would miss it and let it run.
      for (Job& j : jobs) Begin(std::move(j));
      for (long id : dropped) Drop(id);
      int running = 0;
      curl_multi_perform(multi.get(), &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi.get(), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        // The result and the id are copied because Drop destroys the Transfer, and the message is
        // no longer valid once its handle is removed.
        CURLcode code = m->data.result;
        long id = t->job.id;
        End(*t, code);
        Drop(id);
      }
      // Sleeps until a socket has work, a wakeup arrives or one second passes.
      curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : transfers) curl_multi_remove_handle(multi.get(), t->easy.get());
    transfers.clear();
  }

  std::shared_ptr<const ImageDecoder> decoder;
  MultiHandle multi;
  std::string noProxy;
  std::mutex mutex;
  std::vector<Job> incoming;
  std::vector<long> cancels;
  std::vector<std::pair<long, HttpResponse>> done;
  bool stop = false;
  std::map<long, std::unique_ptr<Transfer>> transfers;  // worker thread only
  std::thread thread;
};

CurlHttpClient::CurlHttpClient(std::shared_ptr<const ImageDecoder> decoder) : decoder_(std::move(decoder)) {}

CurlHttpClient::~CurlHttpClient() { worker_.reset(); }

// The worker gets copies, never the HttpCall itself, which belongs to the frame-loop thread.
void CurlHttpClient::Send(const HttpCall& call) {
  if (!worker_) worker_ = std::make_unique<Worker>(decoder_);
  worker_->Add({call.id, call.kind, call.url, call.options});
}

// Without a worker nothing was sent. An answer already waiting in done is still handed over, and
// Pump discards it because its id is no longer in calls_.
void CurlHttpClient::Abandon(long id) {
  if (worker_) worker_->Cancel(id);
}

void CurlHttpClient::Collect() {
  if (!worker_) return;
  for (auto& [id, r] : worker_->TakeDone()) Finish(id, std::move(r));
}

}  // namespace ph
