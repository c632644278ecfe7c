#pragma once

#include <memory>

#include "platform/net/HttpClient.h"

namespace ph {

// Requests with libcurl on one worker thread (curl's multi interface), started with the first request. The
// worker downloads, checks the size cap and decodes pictures with `decoder`; answers wait for the next Pump.
// Only http and https are spoken, redirects included (at most 5). Destroying the client stops every transfer
// and the worker; no callback runs after that.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(std::shared_ptr<const ImageDecoder> decoder = nullptr);
  ~CurlHttpClient() override;

 protected:
  void Send(const HttpCall& call) override;
  void Abandon(long id) override;
  void Collect() override;
  const char* Name() const override { return "curl"; }

 private:
  struct Worker;
  std::shared_ptr<const ImageDecoder> decoder_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace ph
