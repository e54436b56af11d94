#pragma once

namespace px {

// libcurl's global set-up, once, before any thread uses it.
void ensure_curl_global();

}  // namespace px
