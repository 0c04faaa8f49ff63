#pragma once
// Text files of the current directory through one shared handle: each step
// opens one file, reads it and closes it, so no two files are open at once.
//
// Reading: a carriage return ends a line and a line feed right after it
// belongs to it; a lone line feed also ends a line. The file ends at its
// physical end or at a Ctrl-Z. A line is kept up to 255 characters.
// Names are matched without regard to letter case: the exact name first,
// then in capitals, and only when both are missing a search of the
// directory.

#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMaxLineLength = 255;

bool OpenForReading(std::string_view name);
bool AtEndOfFile();
// The rest of the current line (cut to 255 characters); moves past its end.
std::string ReadLine();
// Skips codes up to 32 (blanks, line ends), then takes the characters up to
// the next code of 32 or less (cut to 255). Empty at the end of the file.
std::string ReadWord();
void SkipToNextLine();
void CloseFile();

// Whether the file exists as a regular file and opens for reading.
bool CanOpenForReading(std::string_view name);

// The name under which the file exists (in any letter case), or "" if none.
std::string ExistingFileName(std::string_view name);
// Every name in the directory, as it stands on disk.
std::vector<std::string> DirectoryNames();
// The name to write: the existing one in whatever case, else lower case.
std::string FileNameForWriting(std::string_view name);

// Replaces (or creates) the file so that a stop at any moment leaves either
// the old or the new content: a temporary file in the same directory is
// written, flushed to disk and renamed over the name.
bool ReplaceFile(std::string_view name, std::string_view content, unsigned mode = 0644);
// The same for a path anywhere, taken as it is written.
bool WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode);
bool EraseFile(std::string_view name);
// Writes the file in place with no flush: for files that nothing reads
// until a later, flushed step names them.
bool WriteFileUnsynced(std::string_view name, std::string_view content);
// All of content to the descriptor, again after an interruption; false on
// a failed or short write (errno tells why).
bool WriteAll(int fd, std::string_view content);
// Flushes everything written to the current directory's file system.
bool SyncFileSystem();
// The system's reason for the last failed write, in words, and its number.
std::string LastFileError();
int LastFileErrorNumber();
