/*
 * Declares the abstract file interface behind the engine's file objects. An implementation either
 * holds a whole file in memory and reads it through a cursor (ReadLine, ReadData, Rewind) or keeps
 * a FILE stream open for text output. Every method is pure virtual, and the virtual destructor
 * lets an implementation be deleted through this interface.
 */
#pragma once

#include "platform/win32types.h"

#include <cstdio>
#include <string>
#include <vector>

// One file held whole in memory with a read cursor, or one open stream for text output.
// Result codes are listed with CFileObject.
class IFileObject {
 public:
  virtual int Open(const std::string& name, const std::string& mode) = 0;
  virtual int Write(const std::string& name, const void* lpData, DWORD dwSize) = 0;
  virtual int WriteString(const std::string& text) = 0;
  virtual int Close() = 0;
  virtual FILE* GetStream() = 0;
  virtual int Read(const std::string& name) = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetPureFileName() = 0;
  virtual std::string GetSuffix() = 0;
  virtual BYTE* GetMemory() = 0;
  virtual DWORD GetSize() = 0;
  virtual int ReadLine(std::string& line) = 0;
  virtual int ReadLineBuffer(char* lpBuffer, DWORD dwSize) = 0;
  virtual int ReadQuotedText(char* lpText, DWORD dwSize) = 0;
  virtual void Rewind() = 0;
  virtual int ReadData(void* lpDest, DWORD dwSize) = 0;
  virtual int Save(const std::string& name) = 0;
  virtual int Scramble() = 0;
  virtual int Delete(const std::string& name) = 0;
  virtual int CreateTemporary() = 0;
  virtual int ReadVector(const std::string& name, std::vector<BYTE>& bytes) = 0;
  virtual int WriteLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  virtual int WriteVector(const std::string& name, const std::vector<BYTE>& bytes) = 0;
  virtual ~IFileObject() = default;
};
