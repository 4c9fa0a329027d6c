#pragma once

#include "engine/foundation/FilePath.h"
#include "engine/foundation/IFileObject.h"

// The one way data files are read. Read takes the plain file, else an entry of a ".dat"
// archive of the file's directory or of a parent inside the program's directory, else (for a
// name "!<address>,<size>" in hex) a memory block that the program registered. The image is
// one byte longer than the file and ends in 0, so text can be parsed as a C string. An image
// that begins with "TPK1" is unscrambled as it is read.
//
// Results:
//   Open        0 open; 1 failed
//   Write       0 ok; 1 cannot create or open; 2 write failed; 3 close failed
//   WriteString 0 ok; 1 write error; -1 no stream
//   Read        0 ok; 1 not found (or refused); 2 size unreadable; 3 out of memory;
//               4 read failed (also damaged packed data); 5 close failed; 6 bad "!" name;
//               -1 empty name
//   ReadLine, ReadLineBuffer  0 a line; 1 end of image; 2 line cut (buffer full); 3 no image
//   ReadQuotedText  0 a text; 1 end of list or of image
//   ReadData    0 ok; 1 fewer than the asked bytes left; 2 no image
//   Scramble    0 scrambled now; 1 already scrambled (or no image)
//   Delete      0 deleted; 1 failed; -1 empty name
//   CreateTemporary  0 ok; 1 no image; 2 no temporary file
//   ReadVector  0 ok, else Read's code; WriteLines 0 ok; 1 cannot open; 2 write failed
class CFileObject : public IFileObject {
 public:
  CFileObject();
  ~CFileObject() override;
  CFileObject(const CFileObject&) = delete;
  CFileObject& operator=(const CFileObject&) = delete;

  int Open(const std::string& name, const std::string& mode) override;
  int Write(const std::string& name, const void* lpData, DWORD dwSize) override;
  int WriteString(const std::string& text) override;
  int Close() override;
  FILE* GetStream() override;
  int Read(const std::string& name) override;
  std::string GetFileName() override;
  std::string GetPureFileName() override;
  std::string GetSuffix() override;
  BYTE* GetMemory() override;
  DWORD GetSize() override;
  int ReadLine(std::string& line) override;
  int ReadLineBuffer(char* lpBuffer, DWORD dwSize) override;
  // dwSize is the capacity of lpText; a longer text is cut on a character boundary.
  int ReadQuotedText(char* lpText, DWORD dwSize) override;
  void Rewind() override;
  int ReadData(void* lpDest, DWORD dwSize) override;
  int Save(const std::string& name) override;
  int Scramble() override;
  int Delete(const std::string& name) override;
  int CreateTemporary() override;
  int ReadVector(const std::string& name, std::vector<BYTE>& bytes) override;
  int WriteLines(const std::string& name, const std::vector<std::string>& lines) override;
  int WriteVector(const std::string& name, const std::vector<BYTE>& bytes) override;

  // Makes a block readable through Read under the returned "!" name, until unregistered.
  // Only registered blocks are ever read through such names.
  static std::string RegisterMemoryImage(const void* lpData, DWORD dwSize);
  static void UnregisterMemoryImage(const void* lpData);

 private:
  int ReadMemoryImage(const std::string& name);
  void CheckScramble();
  const BYTE* ImageEnd() const { return m_lpImage + m_dwSize; }

  FILE* m_fp;
  BYTE* m_lpImage;
  DWORD m_dwSize;
  BYTE* m_lpCursor;
  std::string m_strFileName;
  BYTE m_bScrambled;
  BYTE m_bDeleteOnClose;
  BYTE m_bFromArchive;
  BYTE m_bMemoryImage;
};
