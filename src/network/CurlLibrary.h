#pragma once
// libcurl, opened the first time a request is sent rather than linked: with the TLS, name
// and directory libraries it pulls in, loading it cost every launch about 5 ms before
// main, and a game started offline never sends a request.
#include <curl/curl.h>

namespace svc {

struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The library, opened and set up once for the process (any thread may ask first); null,
// after one log line, where it cannot be opened or lacks a function.
const CurlApi* Curl();

}  // namespace svc
