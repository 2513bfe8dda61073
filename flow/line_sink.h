// Where the engine's finished lines go.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string_view>

namespace orato::flow {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // One line, its line feed last.
  virtual void Line(std::string_view line) = 0;
  // A sink that gathers lines may offer the engine room for the next one, `bytes` long,
  // to write it in place rather than have it copied; nullptr: the line comes to Line.
  virtual char* Room(std::size_t bytes) {
    (void)bytes;
    return nullptr;
  }
  // The line, its line feed last, written at the start of the room that Room gave.
  virtual void Written(std::string_view line) { Line(line); }
  virtual void Flush() {}
  virtual bool Failed() const { return false; }
};

// The stream must outlive the sink; its state shows write errors.
class StreamLineSink final : public LineSink {
 public:
  explicit StreamLineSink(std::ostream& out) noexcept : out_(&out) {}
  void Line(std::string_view line) override {
    out_->write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  void Flush() override { out_->flush(); }
  bool Failed() const override { return out_->fail(); }

 private:
  std::ostream* out_;
};

// The file stays open; a short write is remembered.
class FileLineSink final : public LineSink {
 public:
  explicit FileLineSink(std::FILE* out) noexcept : out_(out) {}
  void Line(std::string_view line) override {
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) failed_ = true;
  }
  void Flush() override {
    if (std::fflush(out_) != 0) failed_ = true;
  }
  bool Failed() const override { return failed_; }

 private:
  std::FILE* out_;
  bool failed_ = false;
};

// Each line without its line feed.
class CallbackLineSink final : public LineSink {
 public:
  explicit CallbackLineSink(std::function<void(std::string_view)> on_line)
      : on_line_(std::move(on_line)) {}
  void Line(std::string_view line) override {
    on_line_(std::string_view(line.data(), line.size() - 1));
  }

 private:
  std::function<void(std::string_view)> on_line_;
};

}  // namespace orato::flow
