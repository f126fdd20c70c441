// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with '/'.
    [[nodiscard]] const std::string& path() const { return m_path; }
    // Writes a small text file below the directory, making its folders.
    void write(const std::string& relative, const std::string& content) const;
    [[nodiscard]] std::string read(const std::string& relative) const;

private:
    std::string m_path;
};
