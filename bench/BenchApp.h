#pragma once
// Runs a benchmark's body as the main application, so that the screen it makes has the
// application's window (an SDL window under the dummy driver) to present into.
#include "engine/foundation/CApplication.h"

#include <functional>
#include <utility>

namespace bench {

class BodyApp : public CApplication {
 public:
  explicit BodyApp(std::function<void()> body) : m_body(std::move(body)) {}
  int Main() override {
    m_body();
    return 0;
  }

 private:
  std::function<void()> m_body;
};

inline void RunInApp(std::function<void()> body) {
  BodyApp app(std::move(body));
  app.Run();
}

}  // namespace bench
