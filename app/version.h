/*
 * Names the program and its version as compile-time string constants.
 */
#pragma once
constexpr const char* programname = "qrbtally";
constexpr const char* programversion = "2.2";
