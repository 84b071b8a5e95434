@echo off
rem comment line
:: another comment
set NAME=World
if "%NAME%"=="World" goto greet
for %%f in (*.txt) do echo %%f
:greet
echo Hello %NAME% from %~dp0 and %1
setlocal enabledelayedexpansion
echo !NAME! > out.txt
