quarn_bench(audio_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio.cpp MODULES quarn_audio)
