#include "orato/formatter/say_ob.h"

#include <memory>

#include "orato/console/screen_services.h"

namespace orato {

constinit thread_local bool ForwardPass = false;

// Usable before the start-up too, in the power-up attribute.
constinit SayOb Simon{0, 0, 5, 70, true, 0x07, 0x07};

SayOb::SayOb() noexcept {
  InitDefaults();
}

void SayOb::InitDefaults() noexcept {
  buf_ = Text();
  indent_ = 5;
  width_ = 70;
  justify_ = true;
  attr_ = CurrentAttr;
  run_attr_ = CurrentAttr;
  ForgetCount();
}

void StartFormatter() noexcept {
  std::construct_at(&Simon);
}

}  // namespace orato
