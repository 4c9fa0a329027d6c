// The seed inputs of every harness, handed one by one to a sink.
#pragma once

#include <functional>
#include <string>

using FuzzSeedSink = std::function<void(const std::string& harness, const std::string& name, const std::string& bytes)>;

void ForEachFuzzSeed(const FuzzSeedSink& sink);
