// libFuzzer target: every input is read as a whole DXF file, the way the
// viewer loads one, and the drawing read is written back out. Any crash,
// sanitizer report, leak or slow input is a fault of the reader or writer.

#include "database/dxf_object.h"
#include "platform/prompts.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Answers OK to every box, shows nothing and never waits.
class Silent_prompts : public Prompts {
public:
    Prompt_answer system_message_box(std::string_view, std::string_view, Prompt_buttons, Prompt_icon) override
    {
        return Prompt_answer::ok;
    }
    void plain_message_box(std::string_view) override {}
    void warning_dialog(std::string_view) override {}
    void pause(int) override {}
};

// Takes the written text and forgets it.
class Discarding_output : public Text_output {
public:
    void write(std::string_view text) override { written += text.size(); }
    std::size_t written = 0;
};

// The reader takes a file name, so each input goes through one scratch file.
class Scratch_file {
public:
    Scratch_file()
    {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/dxfscope-fuzz-XXXXXX";
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) {
            std::perror("dxfscope fuzz: cannot create a scratch file");
            std::abort();
        }
    }
    ~Scratch_file()
    {
        close(fd_);
        unlink(path_.c_str());
    }
    Scratch_file(const Scratch_file&) = delete;
    Scratch_file& operator=(const Scratch_file&) = delete;

    void replace_contents(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) {
            std::perror("dxfscope fuzz: cannot reset the scratch file");
            std::abort();
        }
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written <= 0) {
                std::perror("dxfscope fuzz: cannot write the scratch file");
                std::abort();
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Silent_prompts silent;
    static Scratch_file scratch;
    install_prompts(&silent);

    scratch.replace_contents(data, size);
    std::vector<std::string> messages;
    std::unique_ptr<DXF_Object> drawing = DXF_Object::create_from_file(scratch.path(), &messages);
    Discarding_output output;
    drawing->save_to(output);
    return 0;
}
