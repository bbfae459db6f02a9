quarn_bench(character_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/character.cpp MODULES quarn_bullet LIBS Quarn::bullet)
