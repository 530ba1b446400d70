// Scratch folders: made per test, removed with their content.
#include "support/scratch_folder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <process.h>
#include <windows.h>
#define getpid _getpid
#endif

namespace ellfoci {

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
#ifdef _WIN32
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#else
  // A link to a folder is removed as a link: what it leads to is not ours.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

void RemoveTree(const std::string& path) {
  if (IsFolder(path)) {
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      closedir(d);
    }
#ifndef _WIN32
    chmod(path.c_str(), 0755);  // a test may have made it read-only
#endif
    rmdir(path.c_str());
  } else {
    remove(path.c_str());
  }
}

// The system's folder for temporary files, without a trailing separator.
std::string TemporaryFolder() {
  std::string dir = std::filesystem::temp_directory_path().string();
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                     : std::string("scratch");
  char here[4096];
  EXPECT_NE(getcwd(here, sizeof here), nullptr);
  started_in_ = here;
  // Numbered within the process: a test that wants a fresh folder for each
  // of its cases makes one while the fixture's stands.
  static int made = 0;
  path_ = TemporaryFolder() + "/ellfoci_" + name + "_" + std::to_string(getpid()) + "_" +
          std::to_string(++made);
  RemoveTree(path_);  // left by a crashed run of the same process id
  EXPECT_TRUE(MakeFolder(path_)) << path_;
  entered_ = chdir(path_.c_str()) == 0;
  EXPECT_TRUE(entered_) << path_;
}

ScratchFolder::~ScratchFolder() {
  if (entered_ && chdir(started_in_.c_str()) != 0) ADD_FAILURE() << "cannot leave " << path_;
  RemoveTree(path_);
}

bool MakeFolder(const std::string& path) {
#ifdef _WIN32
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0755) == 0;
#endif
}

bool MakeHardLink(const std::string& existing, const std::string& name) {
#ifdef _WIN32
  return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr) != 0;
#else
  return link(existing.c_str(), name.c_str()) == 0;
#endif
}

void SetReadOnly(const std::string& name, bool read_only) {
#ifdef _WIN32
  SetFileAttributesA(name.c_str(), read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
  chmod(name.c_str(), read_only ? 0444 : 0644);
#endif
}

void WriteFile(const std::string& name, const std::string& bytes) {
  FILE* f = fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr) << name;
  EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << name;
  fclose(f);
}

std::string ReadFile(const std::string& name) {
  FILE* f = fopen(name.c_str(), "rb");
  if (f == nullptr) return "-";
  std::string bytes;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  fclose(f);
  return bytes;
}

}  // namespace ellfoci
